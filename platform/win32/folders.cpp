// Making and testing folders by Windows path.
#include <string>

#include "platform/io_error.h"
#include "platform/win32/io_result.h"
#include "platform/win32/paths.h"
#include <windows.h>
#include "platform/winpath.h"

namespace plat {

int MakeDir(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return IoPathNotFound;
    return ::CreateDirectoryW(path->c_str(), nullptr) ? IoOk : win32::LastIoResult();
}

bool FolderExists(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return false;
    const DWORD attributes = ::GetFileAttributesW(path->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace plat
