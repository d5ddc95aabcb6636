// The processor's time-stamp counter.
#pragma once
#include <cstdint>

namespace plat {

// The counter's current value; 0 on processors without one.
std::uint64_t ReadCycleCounter();

}  // namespace plat
