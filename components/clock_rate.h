// The processor's clock rate, measured with the time-stamp counter over about half a
// second.
#pragma once
#include <cstdint>

namespace components {

// Ticks counted over an interval, taken modulo 2^32, per microsecond of it: MHz. The
// interval is what the performance counter measured, not the half second asked of the
// sleep, which a busy machine overshoots (and the rate would read high by as much).
// Nothing measured reads 0.
double ClockRateFromTicks(std::uint64_t start, std::uint64_t end, double elapsedSeconds);

// Raises priority, settles 10 ms, counts ticks over about 500 ms, restores priority; MHz.
// Without a time-stamp counter the rate reads 0 MHz.
double MeasureClockRate();

}  // namespace components
