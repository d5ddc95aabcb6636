#include "platform/win32/io_result.h"

#include "platform/io_error.h"
#include "platform/win32/windows_api.h"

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
