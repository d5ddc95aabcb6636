/*
 * Reads a file in 64 KB blocks, adding up its size and folding each block into a CRC-32, so that a
 * later digest can be compared with it.
 */
#include "app/file_digest.h"

#include <vector>

#include "platform/file.h"
#include "platform/io_error.h"
#include "unzip/crc32.h"

namespace app {

std::optional<FileDigest> DigestFile(std::string_view winPath) {
    plat::File file;
    if (file.OpenRead(winPath) != plat::IoOk) return std::nullopt;
    std::vector<std::uint8_t> block(64 * 1024);
    FileDigest digest;
    // The CRC starts from all ones and is inverted once at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (;;) {
        std::size_t got = 0;
        // A read failure part way answers nullopt, never a partial digest.
        if (file.Read(block.data(), block.size(), got) != plat::IoOk) return std::nullopt;
        if (got == 0) break;
        crc = unzip::Crc32Update(crc, block.data(), got);
        digest.Size += static_cast<std::int64_t>(got);
    }
    digest.Crc = ~crc;
    return digest;
}

}  // namespace app
