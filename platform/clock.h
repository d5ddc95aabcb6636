// Time services.
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows tick count.
std::uint32_t GetTickCount();
void Sleep(std::uint32_t milliseconds);

}  // namespace plat
