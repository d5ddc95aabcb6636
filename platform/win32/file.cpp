// Untyped files by Windows path, over Windows file handles.
#include "platform/file.h"

#include <utility>

#include "platform/dostime.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/win32/io_result.h"
#include "platform/win32/paths.h"
#include <windows.h>

namespace plat {

namespace {

constexpr int kFileNotOpen = 103;      // the runtime's "file not open"
constexpr int kNegativeSeek = 131;     // ERROR_NEGATIVE_SEEK
constexpr int kInvalidParameter = 87;  // ERROR_INVALID_PARAMETER
constexpr std::intptr_t kNoHandle = -1;

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// Others may read, write and delete while we hold the file, as the runtime allows.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int Failed(std::string_view winPath, DWORD error) {
    NoteHostFailure(winPath, static_cast<int>(error));
    return win32::IoResultFromWin32(error);
}

int LinkRefused(std::string_view winPath) {
    NoteHostFailure(winPath, LinkNotFollowedReason);
    return IoLinkRefused;
}

HANDLE OpenWide(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags = 0) {
    return ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

// Opens by Windows path; answers the I/O result. A file opened for writing is never
// reached through a reparse point (a symbolic link) at its last component: its target
// would be overwritten (the folders above are the caller's to check, see no_follow.h).
// A file with other names (hard links) is replaced, not truncated, when it is made anew.
int OpenHandle(std::string_view winPath, DWORD access, DWORD disposition, std::intptr_t& handle) {
    const auto path = win32::HostWide(winPath);
    if (!path) {
        NoteUnresolved(winPath);
        return IoPathNotFound;
    }
    HANDLE h = INVALID_HANDLE_VALUE;
    if (access & GENERIC_WRITE) {
        const bool creating = disposition == CREATE_ALWAYS || disposition == CREATE_NEW;
        if (creating) h = OpenWide(*path, access, CREATE_NEW);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (creating && (error != ERROR_FILE_EXISTS || disposition == CREATE_NEW)) return Failed(winPath, error);
            const DWORD attributes = ::GetFileAttributesW(path->c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                return LinkRefused(winPath);
            // The read-only attribute refuses writing even to a privileged user (Wine
            // running as root would otherwise let it pass).
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
                NoteHostFailure(winPath, "read-only file");
                return IoAccessDenied;
            }
            h = OpenWide(*path, access, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
            if (h == INVALID_HANDLE_VALUE) return Failed(winPath, ::GetLastError());
            BY_HANDLE_FILE_INFORMATION info{};
            if (::GetFileInformationByHandle(h, &info)) {
                if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {  // made a link meanwhile
                    ::CloseHandle(h);
                    return LinkRefused(winPath);
                }
                if (creating && info.nNumberOfLinks > 1) {
                    ::CloseHandle(h);
                    if (!::DeleteFileW(path->c_str())) return Failed(winPath, ::GetLastError());
                    h = OpenWide(*path, access, CREATE_NEW);
                    if (h == INVALID_HANDLE_VALUE) return Failed(winPath, ::GetLastError());
                }
            }
            if (creating && !::SetEndOfFile(h)) {
                const DWORD error = ::GetLastError();
                ::CloseHandle(h);
                return Failed(winPath, error);
            }
        }
    } else {
        h = OpenWide(*path, access, disposition);
        if (h == INVALID_HANDLE_VALUE) return Failed(winPath, ::GetLastError());
    }
    handle = reinterpret_cast<std::intptr_t>(h);
    return IoOk;
}

}  // namespace

File::~File() {
    if (handle_ != kNoHandle) ::CloseHandle(AsHandle(handle_));
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), path_(std::move(other.path_)), created_(other.created_) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (handle_ != kNoHandle) ::CloseHandle(AsHandle(handle_));
        handle_ = std::exchange(other.handle_, kNoHandle);
        path_ = std::move(other.path_);
        created_ = other.created_;
    }
    return *this;
}

int File::OpenRead(std::string_view winPath) {
    Close();
    path_ = winPath;
    return OpenHandle(winPath, GENERIC_READ, OPEN_EXISTING, handle_);
}

int File::OpenWrite(std::string_view winPath) {
    Close();
    path_ = winPath;
    return OpenHandle(winPath, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, handle_);
}

int File::Create(std::string_view winPath) {
    Close();
    path_ = winPath;
    return OpenHandle(winPath, GENERIC_WRITE, CREATE_ALWAYS, handle_);
}

int File::CreateNew(std::string_view winPath) {
    Close();
    path_ = winPath;
    return OpenHandle(winPath, GENERIC_WRITE, CREATE_NEW, handle_);
}

int File::Read(void* buffer, std::size_t n, std::size_t& got) {
    got = 0;
    if (handle_ == kNoHandle) return kFileNotOpen;
    auto* out = static_cast<char*>(buffer);
    while (got < n) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - got, 1u << 30));
        DWORD r = 0;
        if (!::ReadFile(AsHandle(handle_), out + got, want, &r, nullptr)) return win32::LastIoResult();
        if (r == 0) break;
        got += r;
    }
    return IoOk;
}

int File::Write(const void* buffer, std::size_t n) {
    if (handle_ == kNoHandle) return kFileNotOpen;
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        DWORD w = 0;
        if (!::WriteFile(AsHandle(handle_), in + done, want, &w, nullptr)) return NoteWriteFailure(int(::GetLastError()));
        if (w == 0) return NoteWriteFailure(ERROR_DISK_FULL);
        done += w;
    }
    return IoOk;
}

int File::NoteWriteFailure(int hostError) {
    NoteHostFailure(path_, hostError);
    return win32::IoResultFromWin32(static_cast<DWORD>(hostError));
}

int File::Seek(std::int64_t position) {
    if (handle_ == kNoHandle) return kFileNotOpen;
    if (position < 0) return kNegativeSeek;
    LARGE_INTEGER to;
    to.QuadPart = position;
    if (!::SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN)) return win32::LastIoResult();
    return IoOk;
}

int File::Size(std::int64_t& size) {
    size = 0;
    if (handle_ == kNoHandle) return kFileNotOpen;
    LARGE_INTEGER s;
    if (!::GetFileSizeEx(AsHandle(handle_), &s)) return win32::LastIoResult();
    size = s.QuadPart;
    return IoOk;
}

int File::SetDosTime(std::uint32_t dosDateTime) {
    if (handle_ == kNoHandle) return kFileNotOpen;
    if (!DosTimeToUnix(dosDateTime)) return kInvalidParameter;  // a field out of range
    FILETIME local, utc;
    if (!::DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime), &local) ||
        !::LocalFileTimeToFileTime(&local, &utc))
        return kInvalidParameter;
    if (!::SetFileTime(AsHandle(handle_), nullptr, nullptr, &utc)) return win32::LastIoResult();
    return IoOk;
}

int File::WriteAttributes(std::uint32_t attributes) {
    if (handle_ == kNoHandle) return kFileNotOpen;
    FILE_BASIC_INFO info{};  // times left at zero stay as they are
    // Zero here would mean "unchanged"; by path it means a plain file.
    info.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(AsHandle(handle_), FileBasicInfo, &info, sizeof info))
        return win32::LastIoResult();
    return IoOk;
}

int File::Close() {
    if (handle_ == kNoHandle) return kFileNotOpen;
    return ::CloseHandle(AsHandle(std::exchange(handle_, kNoHandle))) ? IoOk : win32::LastIoResult();
}

int RemoveFile(std::string_view winPath) {
    const auto path = win32::HostWide(winPath);
    if (!path) return IoPathNotFound;
    return ::DeleteFileW(path->c_str()) ? IoOk : win32::LastIoResult();
}

int RenameFile(std::string_view fromWinPath, std::string_view toWinPath) {
    const auto from = win32::HostWide(fromWinPath);
    const auto to = win32::HostWide(toWinPath);
    if (!from || !to) return IoPathNotFound;
    return ::MoveFileW(from->c_str(), to->c_str()) ? IoOk : win32::LastIoResult();
}

}  // namespace plat
