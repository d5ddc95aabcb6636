/*
 * Answers drive questions on the Linux host from the drive table, the host file system and the
 * prefix's registry. A letter counts as present only when DriveHostRoot maps it and the host
 * folder behind it is a directory. Its type then comes from the text value named by the lower-case
 * letter and a colon under the Wine drives key. Free space is read with statvfs on the drive's
 * root folder.
 */
#include "platform/drives.h"

#include "platform/registry.h"
#include "platform/winpath.h"

#include <sys/statvfs.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

namespace plat {

namespace {

// Wine's drive-type names under HKLM\Software\Wine\Drives. A name not in the table
// counts as a fixed disk, as it does for Wine.
constexpr const char* DrivesKey = "\\Software\\Wine\\Drives";
struct TypeName {
    const char* name;
    DriveType type;
};
constexpr TypeName TypeNames[] = {
    {"floppy", DriveRemovable}, {"cdrom", DriveCdrom}, {"network", DriveRemote},
    {"hd", DriveFixed},         {"ramdisk", DriveRamdisk},
};

bool SameAsciiText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<char> LetterOf(std::string_view path) {
    // A letter must come first and a colon second; the letter comes back upper case, so "c:\x"
    // gives 'C'.
    if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0])))
        return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
}

// "X:", "X:\" or "X:/"; the empty text names the current directory's drive.
std::optional<char> RootLetter(std::string_view root) {
    if (root.empty()) return LetterOf(GetCurrentDir());
    // A longer text, or a third character other than a slash, names no root: "C:\x" gives nullopt.
    if (root.size() > 3 || (root.size() == 3 && root[2] != '\\' && root[2] != '/')) return std::nullopt;
    return LetterOf(root);
}

// The host folder behind a letter, when the letter is mapped and the folder exists.
std::optional<std::string> RootFolder(char letter) {
    auto host = DriveHostRoot(letter);
    std::error_code ec;
    // A mapped letter whose folder is gone or is not a directory counts as absent; errors go into
    // ec instead of throwing.
    if (!host || !std::filesystem::is_directory(*host, ec)) return std::nullopt;
    return host;
}

DriveType ConfiguredType(char letter) {
    TRegistry reg;
    reg.SetRootKey(RegistryRoot::LocalMachine);
    // A missing key, a value that is not text, and a name not in the table all give a fixed disk.
    if (!reg.OpenKeyReadOnly(DrivesKey)) return DriveFixed;
    const std::string valueName{static_cast<char>(std::tolower(static_cast<unsigned char>(letter))), ':'};
    if (reg.GetDataType(valueName) != rdString) return DriveFixed;
    const std::string name = reg.ReadString(valueName);
    for (const TypeName& t : TypeNames)
        if (SameAsciiText(name, t.name)) return t.type;
    return DriveFixed;
}

}  // namespace

std::uint32_t GetDriveTypeA(std::string_view rootPath) {
    auto letter = RootLetter(rootPath);
    // A letter without an existing folder answers DriveNoRootDir before the registry is read.
    if (!letter || !RootFolder(*letter)) return DriveNoRootDir;
    return ConfiguredType(*letter);
}

std::uint32_t GetLogicalDrives() {
    std::uint32_t mask = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (RootFolder(letter)) mask |= 1u << (letter - 'A');
    return mask;
}

bool GetDiskFreeSpaceExA(std::string_view path, DiskSpace& space) {
    // An empty path asks about the current directory's drive.
    auto full = FullWindowsPath(path.empty() ? std::string_view(".") : path);
    auto letter = full ? LetterOf(*full) : std::nullopt;
    auto root = letter ? RootFolder(*letter) : std::nullopt;
    struct statvfs st{};
    if (!root || statvfs(root->c_str(), &st) != 0) return false;
    // Sizes are counted in fragment units, falling back to the block size when f_frsize is 0;
    // f_bavail is the space an unprivileged user may take.
    const std::uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    space.FreeBytesAvailable = static_cast<std::uint64_t>(st.f_bavail) * unit;
    space.TotalBytes = static_cast<std::uint64_t>(st.f_blocks) * unit;
    space.TotalFreeBytes = static_cast<std::uint64_t>(st.f_bfree) * unit;
    return true;
}

}  // namespace plat
