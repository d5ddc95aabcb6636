#include "platform/fileinfo.h"

#include "platform/win32/paths.h"
#include <windows.h>

namespace plat {

// Opening for writing with no sharing fails with a sharing (or lock) violation exactly
// when someone else has the file open in a way that forbids it; a running program's
// image is such a file. A missing or read-only file is not in use.
bool FileInUse(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return false;
    const HANDLE file =
        ::CreateFileW(path->c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return false;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

}  // namespace plat
