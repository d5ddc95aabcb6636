#include "components/clock_rate.h"

#include "platform/clock.h"
#include "platform/priority_boost.h"
#include "platform/timestamp_counter.h"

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

double MeasureClockRate() {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    {
        plat::PriorityBoost boost;
        plat::Sleep(SettleMs);
        start = plat::ReadCycleCounter();
        plat::Sleep(IntervalMs);
        end = plat::ReadCycleCounter();
    }
    return ClockRateFromTicks(start, end);
}

}  // namespace components
