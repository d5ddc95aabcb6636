/*
 * Reads the x86 time-stamp counter through the compiler intrinsic; other processors get 0.
 */
#include "platform/timestamp_counter.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace plat {

std::uint64_t ReadCycleCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return 0;
#endif
}

}  // namespace plat
