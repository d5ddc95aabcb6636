// I/O result of a failed Windows call.
#pragma once
#include <cstdint>

namespace plat::win32 {

// The runtime reports Windows error codes as they are, except those that it names
// otherwise (a full disk is "Disk full", a malformed or too long name "Invalid filename").
int IoResultFromWin32(std::uint32_t error);
// IoResultFromWin32(GetLastError()).
int LastIoResult();

}  // namespace plat::win32
