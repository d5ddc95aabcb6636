// Making, removing and testing folders by Windows path.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/hosterror.h"
#include "platform/io_error.h"
#include "platform/winpath.h"

namespace plat {

namespace {

// Deletes everything inside the open folder fd, then closes it; answers an errno value.
int EmptyFolderAt(int fd) {
    // On success fdopendir takes over fd, and closedir below closes it; on failure fd is still
    // ours, so it is closed here.
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return errno;
    }
    int failure = 0;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // Entries that cannot be examined are skipped, not counted as failures.
        // AT_SYMLINK_NOFOLLOW makes a link to a folder look like a file, so it is unlinked and
        // never entered.
        if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // O_NOFOLLOW makes the open fail if the name has turned into a link since fstatat. The
            // recursive call closes sub whether it succeeds or not.
            const int sub = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            int err = sub < 0 ? errno : EmptyFolderAt(sub);
            if (err == 0 && unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0) err = errno;
            // Only the first error is kept; later entries are still tried, so as much as possible
            // is removed.
            if (err != 0 && failure == 0) failure = err;
        } else if (unlinkat(fd, name.c_str(), 0) != 0 && failure == 0) {
            failure = errno;
        }
    }
    closedir(dir);
    return failure;
}

}  // namespace

int MakeDir(std::string_view winPath) {
    const auto host = ToHostPath(winPath);
    if (!host) return IoPathNotFound;
    // The 0777 mode is reduced by the process umask.
    if (mkdir(host->c_str(), 0777) != 0) return HostIoResult(errno, *host);
    return IoOk;
}

int RemoveDir(std::string_view winPath) {
    const auto host = ToHostPath(winPath);
    if (!host) return IoPathNotFound;
    // POSIX lets rmdir report a non-empty folder as EEXIST or ENOTEMPTY; both become ENOTEMPTY so
    // the caller gets IoFolderNotEmpty.
    if (rmdir(host->c_str()) != 0) return HostIoResult(errno == EEXIST ? ENOTEMPTY : errno, *host);
    return IoOk;
}

bool FolderExists(std::string_view winPath) {
    const auto host = ToHostPath(winPath);
    struct stat st {};
    // stat follows links, so a link to a folder counts; an unresolvable or missing path answers
    // false.
    return host && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int DeleteTree(std::string_view winPath) {
    auto host = ToHostPath(winPath);
    if (!host) return IoPathNotFound;
    while (host->size() > 1 && host->back() == '/') host->pop_back();
    struct stat st {};
    // Trailing slashes were stripped above (keeping "/" alone), so lstat sees a link itself rather
    // than its target. A path that does not exist counts as already deleted.
    if (lstat(host->c_str(), &st) != 0) return errno == ENOENT ? IoOk : HostIoResult(errno, *host);
    if (!S_ISDIR(st.st_mode)) return unlink(host->c_str()) == 0 ? IoOk : HostIoResult(errno, *host);
    const int fd = open(host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return HostIoResult(errno, *host);
    // The first errno from emptying is mapped without noting a host failure, and the folder may be
    // left partly emptied.
    if (const int err = EmptyFolderAt(fd)) return IoResultFromErrno(err);
    return rmdir(host->c_str()) == 0 ? IoOk : HostIoResult(errno, *host);
}

}  // namespace plat
