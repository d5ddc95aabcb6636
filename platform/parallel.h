// Work shared out over several threads, and the number of processors to share it over.
#pragma once
#include <functional>

namespace plat {

// Runs work on up to `threads` threads, the calling one among them, and returns when
// every one has finished; 0 counts as 1. Each thread calls the same work, which takes its
// pieces from a queue of its own making, so a helper thread that the system refuses to
// start only leaves its share to the others. An exception that leaves the work on the
// calling thread passes on once the helpers have finished; on a helper thread it ends
// the program, so work that may throw catches inside.
void RunInParallel(unsigned threads, const std::function<void()>& work);

// The number of processors the system has, at least 1.
unsigned ProcessorCount();

}  // namespace plat
