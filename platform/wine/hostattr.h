// What the Windows side sees of a host file: attributes, size, last-write time.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace plat {

struct HostEntry {
    std::uint32_t Attr = 0;
    std::int64_t Size = 0;
    std::time_t WriteTime = 0;
};

// Nullopt when the entry does not exist. A symbolic link is reported as a reparse point
// (plus the folder bit when it leads to a folder) and is never taken for its target when
// deciding that; its read-only state is the target's. Files whose name begins with "."
// are hidden, as on Unix desktops (and in Wine).
std::optional<HostEntry> ReadHostEntry(const std::string& hostPath);

// Read-only: no write permission for anyone.
bool IsHostReadOnly(const std::string& hostPath);

// A file's permission bits (07777) with the read-only attribute applied: no write
// permission for anyone, or, leaving read-only, the owner's back where none was left.
mode_t ModeForAttributes(mode_t mode, std::uint32_t attributes);

}  // namespace plat
