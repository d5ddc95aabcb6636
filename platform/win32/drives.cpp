// Drives as Windows reports them; a letter of the drive table (see winpath.cpp) stands
// for its folder, a fixed disk while the folder exists, or is no drive when hidden.
#include "platform/drives.h"

#include <cctype>
#include <optional>

#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include <windows.h>
#include "platform/winpath.h"

namespace plat {

namespace {

std::optional<char> LetterOf(std::string_view path) {
    if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0]))) return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
}

// "X:", "X:\" or "X:/"; the empty text names the current directory's drive.
std::optional<char> RootLetter(std::string_view root) {
    if (root.empty()) return LetterOf(GetCurrentDir());
    if (root.size() > 3 || (root.size() == 3 && root[2] != '\\' && root[2] != '/')) return std::nullopt;
    return LetterOf(root);
}

// The folder behind a letter, with its closing backslash, as the drive functions take it.
std::optional<std::wstring> RootWide(char letter) {
    auto host = win32::HostWide(std::string{letter, ':', '\\'});
    if (!host) return std::nullopt;
    if (host->back() != L'\\') *host += L'\\';
    return host;
}

bool IsTableDrive(char letter) {
    const auto root = DriveHostRoot(letter);
    return root && root->size() > 3;  // a folder, not the drive's own root
}

}  // namespace

std::uint32_t GetDriveTypeA(std::string_view rootPath) {
    const auto letter = RootLetter(rootPath);
    if (!letter) return DriveNoRootDir;
    const auto root = RootWide(*letter);
    if (!root) return DriveNoRootDir;
    if (IsTableDrive(*letter)) {
        const DWORD attributes = ::GetFileAttributesW(root->c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? DriveFixed
                                                                                              : DriveNoRootDir;
    }
    return ::GetDriveTypeW(root->c_str());
}

std::uint32_t GetLogicalDrives() {
    std::uint32_t mask = ::GetLogicalDrives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (IsTableDrive(letter)) mask |= 1u << (letter - 'A');
        else if (!DriveHostRoot(letter)) mask &= ~(1u << (letter - 'A'));
    }
    return mask;
}

bool GetDiskFreeSpaceExA(std::string_view path, DiskSpace& space) {
    const auto full = FullWindowsPath(path.empty() ? std::string_view(".") : path);
    const auto letter = full ? LetterOf(*full) : std::nullopt;
    const auto root = letter ? RootWide(*letter) : std::nullopt;
    ULARGE_INTEGER available, total, free;
    if (!root || !::GetDiskFreeSpaceExW(root->c_str(), &available, &total, &free)) return false;
    space.FreeBytesAvailable = available.QuadPart;
    space.TotalBytes = total.QuadPart;
    space.TotalFreeBytes = free.QuadPart;
    return true;
}

}  // namespace plat
