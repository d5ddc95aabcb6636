// Hidden and system bits kept in the extended attribute "user.DOSATTRIB" as Wine keeps
// them: the ASCII text "0x" followed by the bits in lower-case hex ("0x2", "0x6"), no
// terminator. Read-only lives in the write permission bits instead; Wine stores no
// archive bit (it shows every file with it), and neither do we.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

inline constexpr std::uint32_t kStoredDosBits = 0x02 | 0x04;  // hidden, system

// The stored bits of a host file (0 when it has none or the file system has no
// extended attributes).
std::uint32_t ReadDosAttrib(const std::string& hostPath);
// Stores the hidden and system bits of attributes; removes the attribute when neither
// is set. Failures (no extended attributes on this file system) are ignored.
void WriteDosAttrib(const std::string& hostPath, std::uint32_t attributes);
// The same through an open file descriptor.
void WriteDosAttrib(int fd, std::uint32_t attributes);

}  // namespace plat
