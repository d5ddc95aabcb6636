// Making, removing and testing folders by Windows path.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/wine/hosterror.h"
#include "platform/winpath.h"

namespace plat {

int MakeDir(std::string_view winPath) {
    const auto host = ToHostPath(winPath);
    if (!host) {
        NoteUnresolved(winPath);
        return IoPathNotFound;
    }
    if (mkdir(host->c_str(), 0777) != 0) {
        NoteHostFailure(winPath, errno);
        return HostIoResult(errno, *host);
    }
    return IoOk;
}

// Looked at with lstat, so that a link is never taken for its target; rmdir would not
// remove one either, but refusing it first gives Windows' answer for a link.
int RemoveDir(std::string_view winPath) {
    const auto full = FullWindowsPath(winPath);
    auto host = ToHostPath(winPath);
    if (!full || !host) {
        NoteUnresolved(winPath);
        return IoPathNotFound;
    }
    if (full->size() <= 3) {  // a drive's root
        NoteHostFailure(winPath, EACCES);
        return IoAccessDenied;
    }
    while (host->size() > 1 && host->back() == '/') host->pop_back();  // a trailing "/" would follow a link
    struct stat st {};
    if (lstat(host->c_str(), &st) != 0) {
        NoteHostFailure(winPath, errno);
        return errno == ENOENT ? IoPathNotFound : HostIoResult(errno, *host);
    }
    if (S_ISLNK(st.st_mode)) {
        NoteHostFailure(winPath, LinkNotFollowedReason);
        return IoLinkRefused;
    }
    if (!S_ISDIR(st.st_mode)) {
        NoteHostFailure(winPath, ENOTDIR);
        return IoPathNotFound;
    }
    if (rmdir(host->c_str()) != 0) {
        const int err = errno == EEXIST ? ENOTEMPTY : errno;  // POSIX allows either for a full folder
        NoteHostFailure(winPath, err);
        return err == ENOENT ? IoPathNotFound : HostIoResult(err, *host);
    }
    return IoOk;
}

bool FolderExists(std::string_view winPath) {
    const auto host = ToHostPath(winPath);
    struct stat st {};
    return host && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat
