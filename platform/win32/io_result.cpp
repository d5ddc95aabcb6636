#include "platform/win32/io_result.h"

#include <string>

#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/win32/text.h"
#include <windows.h>

namespace plat::win32 {

namespace {

struct Renamed {
    std::uint32_t error;
    int result;
};

constexpr Renamed kRenamed[] = {
    {ERROR_DISK_FULL, IoDiskFull},
    {ERROR_HANDLE_DISK_FULL, IoDiskFull},
    {ERROR_FILENAME_EXCED_RANGE, IoPathNotFound},
    {ERROR_INVALID_NAME, IoPathNotFound},
    {ERROR_BAD_PATHNAME, IoPathNotFound},
    {ERROR_DIRECTORY, IoPathNotFound},
    {ERROR_INVALID_DRIVE, IoPathNotFound},
    {ERROR_WRITE_PROTECT, IoAccessDenied},
};

}  // namespace

int IoResultFromWin32(std::uint32_t error) {
    if (error == ERROR_SUCCESS) return 31;  // failed without saying why: ERROR_GEN_FAILURE
    for (const Renamed& r : kRenamed)
        if (r.error == error) return r.result;
    return static_cast<int>(error);
}

int LastIoResult() { return IoResultFromWin32(::GetLastError()); }

}  // namespace plat::win32

namespace plat {

// The system's message for the error, in its own language, as one clause: without the
// line end and the full stop, since it follows a path.
std::string HostErrorText(int hostError) {
    wchar_t text[512] = {};
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     static_cast<DWORD>(hostError), 0, text, 512, nullptr);
    std::wstring_view message(text, n);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L'.' ||
                                message.back() == L' '))
        message.remove_suffix(1);
    if (message.empty()) return "Windows error " + std::to_string(hostError);
    return win32::Cp1250FromWideLossy(message);
}

}  // namespace plat
