// The processor's clock rate, measured with the time-stamp counter over a nominal
// half second.
#pragma once
#include <cstdint>

namespace components {

// Ticks counted over the interval are taken modulo 2^32 and divided by 500,000: the
// interval is assumed to be exactly 500 ms.
double ClockRateFromTicks(std::uint64_t start, std::uint64_t end);

// Raises priority, settles 10 ms, counts ticks over 500 ms, restores priority; MHz.
// Without a time-stamp counter the rate reads 0 MHz.
double MeasureClockRate();

}  // namespace components
