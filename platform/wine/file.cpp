// Untyped files by Windows path.
#include "platform/file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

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

constexpr int kFileNotOpen = 103;     // the runtime's "file not open"
constexpr int kNegativeSeek = 131;    // ERROR_NEGATIVE_SEEK
constexpr int kInvalidParameter = 87; // ERROR_INVALID_PARAMETER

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

int OpenHost(std::string_view winPath, int flags, std::intptr_t& handle, bool& created) {
    int fd = -1;
    const int result = OpenHostFd(winPath, flags, fd, created);
    handle = fd;
    return result;
}

}  // namespace

File::~File() {
    if (handle_ >= 0) close(Fd());
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)), created_(other.created_) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (handle_ >= 0) close(Fd());
        handle_ = std::exchange(other.handle_, -1);
        path_ = std::move(other.path_);
        created_ = other.created_;
    }
    return *this;
}

int File::OpenRead(std::string_view winPath) {
    Close();
    path_ = winPath;
    return OpenHost(winPath, O_RDONLY, handle_, created_);
}

int File::OpenWrite(std::string_view winPath) {
    Close();
    path_ = winPath;
    return OpenHost(winPath, O_RDWR, handle_, created_);
}

int File::Create(std::string_view winPath) {
    Close();
    path_ = winPath;
    return OpenHost(winPath, O_WRONLY | O_CREAT | O_TRUNC, handle_, created_);
}

int File::CreateNew(std::string_view winPath) {
    Close();
    path_ = winPath;
    return OpenHost(winPath, O_WRONLY | O_CREAT | O_EXCL, handle_, created_);
}

int File::Read(void* buffer, std::size_t n, std::size_t& got) {
    got = 0;
    if (handle_ < 0) return kFileNotOpen;
    auto* out = static_cast<char*>(buffer);
    while (got < n) {
        const ssize_t r = read(Fd(), out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return IoResultFromErrno(errno);
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return IoOk;
}

int File::Write(const void* buffer, std::size_t n) {
    if (handle_ < 0) return kFileNotOpen;
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = write(Fd(), in + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return NoteWriteFailure(errno);
        if (w == 0) return NoteWriteFailure(ENOSPC);
        done += static_cast<std::size_t>(w);
    }
    return IoOk;
}

int File::NoteWriteFailure(int hostError) {
    NoteHostFailure(path_, hostError);
    return hostError == ENOSPC ? int(IoDiskFull) : IoResultFromErrno(hostError);
}

int File::Seek(std::int64_t position) {
    if (handle_ < 0) return kFileNotOpen;
    if (position < 0) return kNegativeSeek;
    if (lseek(Fd(), static_cast<off_t>(position), SEEK_SET) < 0) return IoResultFromErrno(errno);
    return IoOk;
}

int File::Size(std::int64_t& size) {
    size = 0;
    if (handle_ < 0) return kFileNotOpen;
    struct stat st {};
    if (fstat(Fd(), &st) != 0) return IoResultFromErrno(errno);
    size = st.st_size;
    return IoOk;
}

int File::SetDosTime(std::uint32_t dosDateTime) {
    if (handle_ < 0) return kFileNotOpen;
    const auto t = DosTimeToUnix(dosDateTime);
    if (!t) return kInvalidParameter;
    const timespec times[2] = {{0, UTIME_OMIT}, {*t, 0}};  // access time left alone
    if (futimens(Fd(), times) != 0) return IoResultFromErrno(errno);
    return IoOk;
}

int File::WriteAttributes(std::uint32_t attributes) {
    if (handle_ < 0) return kFileNotOpen;
    struct stat st {};
    if (fstat(Fd(), &st) != 0) return IoResultFromErrno(errno);
    const mode_t mode = ModeForAttributes(st.st_mode & 07777, attributes);
    if (mode != (st.st_mode & 07777) && fchmod(Fd(), mode) != 0) return IoResultFromErrno(errno);
    // A file just made has no stored bits to remove.
    if (!created_ || (attributes & kStoredDosBits)) WriteDosAttrib(Fd(), attributes);
    created_ = false;
    return IoOk;
}

int File::Close() {
    if (handle_ < 0) return kFileNotOpen;
    const int r = close(static_cast<int>(std::exchange(handle_, -1)));
    return r == 0 || errno == EINTR ? IoOk : IoResultFromErrno(errno);
}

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
