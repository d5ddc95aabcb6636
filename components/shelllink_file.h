// The binary shell-link (".lnk") file that Windows and Wine read: a fixed header, the
// link information block that locates the target on a local volume, and the counted
// strings (working folder, arguments). No item-ID list is written: the shell finds the
// target through the link information alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace components {

struct ShellLinkFile {
    std::string TargetPath;        // full Windows path, Windows-1250; empty: no link information
    std::string WorkingDirectory;  // Windows-1250; empty: not stored
    std::string Arguments;         // Windows-1250; empty: not stored
    std::uint32_t TargetAttributes = 0;  // FILE_ATTRIBUTE_* of the target when it was set
    std::uint32_t TargetSize = 0;        // low 32 bits of the target's size
    std::uint64_t TargetWriteTime = 0;   // FILETIME of the target's last write, 0 when unknown
    std::uint32_t DriveType = 3;         // DRIVE_FIXED
    std::uint32_t DriveSerialNumber = 0;
    std::string VolumeLabel;             // Windows-1250
};

// The file's bytes. Strings are stored as UTF-16 (Windows-1250 decoded); the local base
// path is stored in Windows-1250, and also as UTF-16 when it is not plain ASCII.
std::vector<std::uint8_t> EncodeShellLink(const ShellLinkFile& link);

}  // namespace components
