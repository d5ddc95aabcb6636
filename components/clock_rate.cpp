#include "components/clock_rate.h"

#include "components/priority_boost.h"
#include "platform/clock.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace components {
namespace {
constexpr std::uint32_t SettleMs = 10;
constexpr std::uint32_t IntervalMs = 500;
constexpr double TicksPerMhz = 500000.0;  // ticks in IntervalMs at 1 MHz
}  // namespace

double ClockRateFromTicks(std::uint64_t start, std::uint64_t end) {
    const auto ticks = static_cast<std::uint32_t>(end - start);
    return ticks / TicksPerMhz;
}

std::uint64_t ReadTimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return 0;
#endif
}

double MeasureClockRate() {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    {
        PriorityBoost boost;
        plat::Sleep(SettleMs);
        start = ReadTimeStampCounter();
        plat::Sleep(IntervalMs);
        end = ReadTimeStampCounter();
    }
    return ClockRateFromTicks(start, end);
}

}  // namespace components
