// What a file holds, in short: its size and CRC-32, to tell later whether it changed.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

struct FileDigest {
    std::int64_t Size = 0;
    std::uint32_t Crc = 0;
    bool operator==(const FileDigest&) const = default;
};

// Nullopt when the file cannot be opened or read (a folder, a missing file).
std::optional<FileDigest> DigestFile(std::string_view winPath);

}  // namespace app
