/*
 * Measures the processor's clock rate in MHz: under raised priority, cycle-counter reads bracket a
 * half-second sleep, with performance-counter reads around them giving the real interval.
 */
#include "components/clock_rate.h"

#include "platform/clock.h"
#include "platform/priority_boost.h"
#include "platform/timestamp_counter.h"

namespace components {
namespace {
constexpr std::uint32_t SettleMs = 10;
constexpr std::uint32_t IntervalMs = 500;
}  // namespace

double ClockRateFromTicks(std::uint64_t start, std::uint64_t end, double elapsedSeconds) {
    if (!(elapsedSeconds > 0)) return 0;
    // For example, 1,500,000,000 ticks over 0.5 s gives 1.5e9 / 5e5 = 3000 MHz.
    const auto ticks = static_cast<std::uint32_t>(end - start);
    return ticks / (elapsedSeconds * 1e6);
}

double MeasureClockRate() {
    std::uint64_t start = 0, end = 0, timeStart = 0, timeEnd = 0;
    {
        plat::PriorityBoost boost;
        plat::Sleep(SettleMs);
        timeStart = plat::ReadPerformanceCounter();
        start = plat::ReadCycleCounter();
        plat::Sleep(IntervalMs);
        end = plat::ReadCycleCounter();
        timeEnd = plat::ReadPerformanceCounter();
    }
    const std::uint64_t frequency = plat::PerformanceFrequency();
    // A zero frequency would make the interval a division by zero.
    if (frequency == 0) return 0;
    return ClockRateFromTicks(start, end, double(timeEnd - timeStart) / double(frequency));
}

}  // namespace components
