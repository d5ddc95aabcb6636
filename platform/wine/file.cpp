// Files by Windows path over host file descriptors, and removing and renaming them.
#include "platform/file.h"
#include "platform/file_handles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dostime.h"
#include "platform/fileinfo.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/wine/dosattrib.h"
#include "platform/wine/hostattr.h"
#include "platform/wine/hosterror.h"
#include "platform/winpath.h"

namespace plat {

namespace {

constexpr int kInvalidParameter = 87;  // ERROR_INVALID_PARAMETER

int Failed(std::string_view winPath, int err, const std::string& host) {
    NoteHostFailure(winPath, err);
    return HostIoResult(err, host);
}

int LinkRefused(std::string_view winPath) {
    NoteHostFailure(winPath, LinkNotFollowedReason);
    return IoLinkRefused;
}

bool IsHostLink(const std::string& host) {
    struct stat st {};
    return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool HasOtherNames(const std::string& host) {
    struct stat st {};
    return lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

// Opens a host file for the Windows path; answers the I/O result. A file opened for
// writing is never reached through a link at its last component: a link in the place of
// an installed file would have its target overwritten (folders above are the caller's
// to check, see no_follow.h).
int OpenHostFd(std::string_view winPath, int flags, int& fd, bool& created) {
    created = false;
    const auto host = ToHostPath(winPath);
    if (!host) {
        NoteUnresolved(winPath);
        return IoPathNotFound;
    }
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    if (writing) flags |= O_NOFOLLOW;
    // A file that this very call brings into being is neither read-only nor a folder.
    if (flags & O_CREAT) {
        fd = open(host->c_str(), flags | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
        if (created) return IoOk;
        if (errno != EEXIST || (flags & O_EXCL)) return Failed(winPath, errno, *host);
        if (IsHostLink(*host)) return LinkRefused(winPath);
        // A file with other names (hard links) is replaced, not truncated: truncating
        // would write into every other name, wherever it lies.
        if (HasOtherNames(*host) && !IsHostReadOnly(*host) && unlink(host->c_str()) == 0) {
            fd = open(host->c_str(), flags | O_EXCL | O_CLOEXEC, 0666);
            created = fd >= 0;
            return created ? int(IoOk) : Failed(winPath, errno, *host);
        }
    }
    // The read-only attribute refuses writing even to a privileged user, as on Windows.
    if (writing && IsHostReadOnly(*host)) {
        if (IsHostLink(*host)) return LinkRefused(winPath);
        NoteHostFailure(winPath, "read-only file");
        return IoAccessDenied;
    }
    fd = open(host->c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0 && writing && errno == ELOOP) return LinkRefused(winPath);
    if (fd < 0) return Failed(winPath, errno, *host);
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // a folder is no file to Windows
        close(fd);
        fd = -1;
        NoteHostFailure(winPath, EISDIR);
        return IoAccessDenied;
    }
    return IoOk;
}

int FlagsOf(hostfile::OpenMode mode) {
    switch (mode) {
    case hostfile::OpenMode::Read: return O_RDONLY;
    case hostfile::OpenMode::ReadWrite: return O_RDWR;
    case hostfile::OpenMode::Create: return O_WRONLY | O_CREAT | O_TRUNC;
    case hostfile::OpenMode::CreateNew: return O_WRONLY | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// A read or write call, again when a signal interrupted it before it moved anything.
template <typename Call>
std::ptrdiff_t Retried(Call call, int& hostError) {
    for (;;) {
        const ssize_t moved = call();
        if (moved >= 0) return moved;
        if (errno != EINTR) {
            hostError = errno;
            return -1;
        }
    }
}

}  // namespace

namespace hostfile {

int Open(std::string_view winPath, OpenMode mode, std::intptr_t& handle, bool& created) {
    int fd = -1;
    const int result = OpenHostFd(winPath, FlagsOf(mode), fd, created);
    handle = fd;
    return result;
}

void CloseQuietly(std::intptr_t handle) { close(Fd(handle)); }

int Close(std::intptr_t handle) {
    return close(Fd(handle)) == 0 || errno == EINTR ? IoOk : IoResultFromErrno(errno);
}

std::ptrdiff_t ReadOnce(std::intptr_t handle, void* buffer, std::size_t n, int& hostError) {
    return Retried([&] { return read(Fd(handle), buffer, n); }, hostError);
}

std::ptrdiff_t WriteOnce(std::intptr_t handle, const void* buffer, std::size_t n, int& hostError) {
    return Retried([&] { return write(Fd(handle), buffer, n); }, hostError);
}

int IoResultOf(int hostError) { return hostError == ENOSPC ? int(IoDiskFull) : IoResultFromErrno(hostError); }

int DiskFullError() { return ENOSPC; }

int Seek(std::intptr_t handle, std::int64_t position) {
    if (lseek(Fd(handle), static_cast<off_t>(position), SEEK_SET) < 0) return IoResultFromErrno(errno);
    return IoOk;
}

int Size(std::intptr_t handle, std::int64_t& size) {
    struct stat st {};
    if (fstat(Fd(handle), &st) != 0) return IoResultFromErrno(errno);
    size = st.st_size;
    return IoOk;
}

int SetDosTime(std::intptr_t handle, std::uint32_t dosDateTime) {
    const auto t = DosTimeToUnix(dosDateTime);
    if (!t) return kInvalidParameter;
    const timespec times[2] = {{0, UTIME_OMIT}, {*t, 0}};  // access time left alone
    if (futimens(Fd(handle), times) != 0) return IoResultFromErrno(errno);
    return IoOk;
}

int WriteAttributes(std::intptr_t handle, std::uint32_t attributes, bool created) {
    struct stat st {};
    if (fstat(Fd(handle), &st) != 0) return IoResultFromErrno(errno);
    const mode_t mode = ModeForAttributes(st.st_mode & 07777, attributes);
    if (mode != (st.st_mode & 07777) && fchmod(Fd(handle), mode) != 0) return IoResultFromErrno(errno);
    // A file just made has no stored bits to remove.
    if (!created || (attributes & kStoredDosBits)) WriteDosAttrib(Fd(handle), attributes);
    return IoOk;
}

}  // namespace hostfile

int RemoveFile(std::string_view winPath) {
    const auto host = ToHostPath(winPath);
    if (!host) return IoPathNotFound;
    struct stat st {};
    const bool link = lstat(host->c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (!link && IsHostReadOnly(*host)) return IoAccessDenied;  // a link goes whatever its target
    if (unlink(host->c_str()) != 0) return Failed(winPath, errno == EISDIR ? EACCES : errno, *host);
    return IoOk;
}

int RenameFile(std::string_view fromWinPath, std::string_view toWinPath) {
    const auto from = ToHostPath(fromWinPath);
    const auto to = ToHostPath(toWinPath);
    if (!from || !to) return IoPathNotFound;
    if (renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) != 0)
        return Failed(fromWinPath, errno, *from);
    return IoOk;
}

}  // namespace plat
