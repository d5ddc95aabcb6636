// File attributes of a Windows path.
#include "platform/fileinfo.h"

#include "platform/win32/paths.h"
#include <windows.h>

namespace plat {

// A malformed path gives InvalidFileAttributes without asking Windows; otherwise the attribute
// bits come back exactly as GetFileAttributesW reports them.
std::uint32_t ReadAttributes(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return InvalidFileAttributes;
    return ::GetFileAttributesW(path->c_str());
}

// False for a malformed path or when Windows refuses.
bool WriteAttributes(std::string_view winPath, std::uint32_t attributes) {
    const auto path = win32::HostWide(winPath);
    return path && ::SetFileAttributesW(path->c_str(), attributes);
}

}  // namespace plat
