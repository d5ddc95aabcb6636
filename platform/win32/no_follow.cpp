// One attribute query per component: a reparse point (a symbolic link or a junction)
// is never gone through, and a missing folder is made by CreateDirectoryW, which does not
// follow one either.
#include "platform/no_follow_steps.h"

#include <windows.h>

#include "platform/below_root.h"
#include "platform/win32/io_result.h"
#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include "platform/io_error.h"

namespace plat {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return win32::FoldWide(win32::WideFromCp1250(a)) == win32::FoldWide(win32::WideFromCp1250(b));
}

namespace nofollow {

std::optional<HostPath> HostFolderOf(std::string_view winPath) {
    auto host = win32::HostWide(winPath);
    if (!host) return std::nullopt;
    return host;
}

// The file system folds case itself: the name is the child.
Kind StepDown(HostPath& host, const std::string& name) {
    if (host.back() != L'\\') host += L'\\';
    host += win32::WideFromCp1250(name);
    return KindOf(host);
}

Kind KindOf(const HostPath& host) {
    const DWORD attributes = ::GetFileAttributesW(host.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::Missing;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Kind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::Other;
}

int MakeFolder(const HostPath& host) {
    return ::CreateDirectoryW(host.c_str(), nullptr) ? 0 : static_cast<int>(::GetLastError());
}

bool AlreadyExists(int error) { return error == ERROR_ALREADY_EXISTS; }

int IoResultOfMakeFailure(int error) {
    return error == ERROR_FILE_NOT_FOUND ? int(IoPathNotFound) : win32::IoResultFromWin32(static_cast<DWORD>(error));
}

int NotAFolderError() { return ERROR_DIRECTORY; }

}  // namespace nofollow
}  // namespace plat
