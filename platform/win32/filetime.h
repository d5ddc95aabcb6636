// Windows file times as the runtime's packed DOS date-time (local time).
#pragma once
#include <cstdint>

#include <windows.h>

namespace plat::win32 {

// 0 when the moment lies outside the DOS range (1980..2107).
std::uint32_t DosTimeOf(const FILETIME& utc);

}  // namespace plat::win32
