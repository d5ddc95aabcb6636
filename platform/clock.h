// Time services.
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows tick count,
// and like it advancing in steps of the system timer (up to about 16 ms).
std::uint32_t GetTickCount();
void Sleep(std::uint32_t milliseconds);

// A high-resolution monotonic counter and its ticks per second, for timing an interval
// that a sleep only approximately sets.
std::uint64_t ReadPerformanceCounter();
std::uint64_t PerformanceFrequency();

}  // namespace plat
