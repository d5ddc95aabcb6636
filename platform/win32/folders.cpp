// Making, removing and testing folders by Windows path.
#include <string>

#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/win32/io_result.h"
#include "platform/win32/paths.h"
#include <windows.h>
#include "platform/winpath.h"

namespace plat {

// A malformed path gives path not found; a failure of CreateDirectoryW goes through LastIoResult,
// so an existing folder keeps its own Windows code.
int MakeDir(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return IoPathNotFound;
    return ::CreateDirectoryW(path->c_str(), nullptr) ? IoOk : win32::LastIoResult();
}

// RemoveDirectoryW would remove a symbolic link or a junction itself: the attributes
// are looked at first, and a reparse point is refused.
int RemoveDir(std::string_view winPath) {
    // Both forms are needed: the full path tells a drive's root apart, and the host path is what
    // Windows is asked about.
    const auto full = FullWindowsPath(winPath);
    auto path = win32::HostWide(winPath);
    if (!full || !path) {
        NoteUnresolved(winPath);
        return IoPathNotFound;
    }
    // A root such as "C:\" has three characters, so it is refused with access denied before
    // Windows is asked.
    if (full->size() <= 3) {  // a drive's root
        NoteHostFailure(winPath, static_cast<int>(ERROR_ACCESS_DENIED));
        return IoAccessDenied;
    }
    while (path->size() > 3 && path->back() == L'\\') path->pop_back();
    const DWORD attributes = ::GetFileAttributesW(path->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        NoteHostFailure(winPath, static_cast<int>(error));
        return error == ERROR_FILE_NOT_FOUND ? int(IoPathNotFound) : win32::IoResultFromWin32(error);
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        NoteHostFailure(winPath, LinkNotFollowedReason);
        return IoLinkRefused;
    }
    // A file that is not a folder is reported as a missing path, and the failure is noted as
    // ERROR_DIRECTORY.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        NoteHostFailure(winPath, static_cast<int>(ERROR_DIRECTORY));
        return IoPathNotFound;
    }
    if (!::RemoveDirectoryW(path->c_str())) {
        const DWORD error = ::GetLastError();
        NoteHostFailure(winPath, static_cast<int>(error));
        return error == ERROR_FILE_NOT_FOUND ? int(IoPathNotFound) : win32::IoResultFromWin32(error);
    }
    return IoOk;
}

// False for a malformed path, a missing entry, or anything that is not a folder.
bool FolderExists(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return false;
    const DWORD attributes = ::GetFileAttributesW(path->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace plat
