/*
 * Thin wrappers over the Windows tick count, Sleep and the high-resolution performance counter and
 * its frequency, whose values are converted to unsigned 64-bit.
 */
#include "platform/clock.h"

#include <windows.h>

namespace plat {

std::uint32_t GetTickCount() { return ::GetTickCount(); }

void Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

std::uint64_t ReadPerformanceCounter() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart);
}

std::uint64_t PerformanceFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<std::uint64_t>(frequency.QuadPart);
}

}  // namespace plat
