// Helper threads of the C++ library, joined when they go out of scope.
#include "platform/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace plat {

void RunInParallel(unsigned threads, const std::function<void()>& work) {
    std::vector<std::jthread> helpers;
    try {
        for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those started share the work.
    }
    work();
}

unsigned ProcessorCount() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace plat
