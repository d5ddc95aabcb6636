// File attributes and folder enumeration.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// DOS/Windows attribute bits.
enum FileAttr : std::uint32_t {
    AttrReadOnly = 0x01,
    AttrHidden = 0x02,
    AttrSystem = 0x04,
    AttrVolume = 0x08,
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
    AttrReparsePoint = 0x400,  // a symbolic link (on Windows also a junction)
};
inline constexpr std::uint32_t InvalidFileAttributes = 0xFFFFFFFFu;

// Attributes of a file or folder; InvalidFileAttributes when it cannot be read.
std::uint32_t ReadAttributes(std::string_view winPath);
// Read-only maps to the host's write bits; hidden, system and archive are kept where
// the host can keep them. False on failure.
bool WriteAttributes(std::string_view winPath, std::uint32_t attributes);

// True when the file exists and cannot be opened for writing alone because it is open
// elsewhere (a running program, a file held without sharing). Always false on the Linux
// host, which cannot see the handles of Windows programs.
bool FileInUse(std::string_view winPath);

struct FoundFile {
    std::string Name;          // Windows-1250, no folder part
    std::uint32_t Attr = 0;
    std::int64_t Size = 0;
    std::uint32_t DosTime = 0;  // last-write time, local, packed DOS date-time
};

// Enumeration of a folder by wildcard ("C:\dir\*.*", "*.exe"), as the runtime's
// FindFirst/FindNext: entries whose attributes are not within the mask are skipped
// (plain files always match; folders, hidden and system entries only when asked).
// "." and ".." are reported for a non-root folder, as Windows does.
class FindFile {
public:
    FindFile() = default;
    ~FindFile();
    FindFile(const FindFile&) = delete;
    FindFile& operator=(const FindFile&) = delete;

    int First(std::string_view pattern, std::uint32_t attrMask, FoundFile& found);  // 0 or IoFileNotFound/IoPathNotFound
    int Next(FoundFile& found);  // 0, or IoFileNotFound (18 on Windows) at the end
    void Close();

private:
    struct State;
    State* state_ = nullptr;
};

}  // namespace plat
