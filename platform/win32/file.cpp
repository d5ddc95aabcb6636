// Files by Windows path over Windows file handles, and removing and renaming them.
#include "platform/file.h"
#include "platform/file_handles.h"

#include "platform/dostime.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/win32/io_result.h"
#include "platform/win32/paths.h"
#include <windows.h>

namespace plat {

namespace {

constexpr int kInvalidParameter = 87;  // ERROR_INVALID_PARAMETER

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

struct Access {
    DWORD rights;
    DWORD disposition;
};

Access AccessOf(hostfile::OpenMode mode) {
    switch (mode) {
    case hostfile::OpenMode::Read: return {GENERIC_READ, OPEN_EXISTING};
    case hostfile::OpenMode::ReadWrite: return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING};
    case hostfile::OpenMode::Create: return {GENERIC_WRITE, CREATE_ALWAYS};
    case hostfile::OpenMode::CreateNew: return {GENERIC_WRITE, CREATE_NEW};
    }
    return {GENERIC_READ, OPEN_EXISTING};
}

}  // namespace

namespace hostfile {

int Open(std::string_view winPath, OpenMode mode, std::intptr_t& handle, bool& created) {
    created = false;  // nothing of the attributes depends on it here
    const Access access = AccessOf(mode);
    return OpenHandle(winPath, access.rights, access.disposition, handle);
}

void CloseQuietly(std::intptr_t handle) { ::CloseHandle(AsHandle(handle)); }

int Close(std::intptr_t handle) { return ::CloseHandle(AsHandle(handle)) ? IoOk : win32::LastIoResult(); }

std::ptrdiff_t ReadOnce(std::intptr_t handle, void* buffer, std::size_t n, int& hostError) {
    DWORD r = 0;
    if (::ReadFile(AsHandle(handle), buffer, static_cast<DWORD>(n), &r, nullptr)) return r;
    hostError = static_cast<int>(::GetLastError());
    return -1;
}

std::ptrdiff_t WriteOnce(std::intptr_t handle, const void* buffer, std::size_t n, int& hostError) {
    DWORD w = 0;
    if (::WriteFile(AsHandle(handle), buffer, static_cast<DWORD>(n), &w, nullptr)) return w;
    hostError = static_cast<int>(::GetLastError());
    return -1;
}

int IoResultOf(int hostError) { return win32::IoResultFromWin32(static_cast<DWORD>(hostError)); }

int DiskFullError() { return ERROR_DISK_FULL; }

int Seek(std::intptr_t handle, std::int64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = position;
    if (!::SetFilePointerEx(AsHandle(handle), to, nullptr, FILE_BEGIN)) return win32::LastIoResult();
    return IoOk;
}

int Size(std::intptr_t handle, std::int64_t& size) {
    LARGE_INTEGER s;
    if (!::GetFileSizeEx(AsHandle(handle), &s)) return win32::LastIoResult();
    size = s.QuadPart;
    return IoOk;
}

int SetDosTime(std::intptr_t handle, std::uint32_t dosDateTime) {
    if (!DosTimeToUnix(dosDateTime)) return kInvalidParameter;  // a field out of range
    FILETIME local, utc;
    if (!::DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime), &local) ||
        !::LocalFileTimeToFileTime(&local, &utc))
        return kInvalidParameter;
    if (!::SetFileTime(AsHandle(handle), nullptr, nullptr, &utc)) return win32::LastIoResult();
    return IoOk;
}

int WriteAttributes(std::intptr_t handle, std::uint32_t attributes, bool) {
    FILE_BASIC_INFO info{};  // times left at zero stay as they are
    // Zero here would mean "unchanged"; by path it means a plain file.
    info.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(AsHandle(handle), FileBasicInfo, &info, sizeof info))
        return win32::LastIoResult();
    return IoOk;
}

}  // namespace hostfile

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
