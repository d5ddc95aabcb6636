#include "platform/priority_boost.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <cerrno>

namespace plat {
namespace {

constexpr int HighestNice = -20;

bool ReadNice(int& nice) {
    errno = 0;
    nice = getpriority(PRIO_PROCESS, 0);  // -1 is a valid answer: errno tells failure
    return errno == 0;
}

// The lowest nice value that the host accepts, tried from the top down to the current.
void RaiseNice(int current) {
    for (int nice = HighestNice; nice < current; ++nice)
        if (setpriority(PRIO_PROCESS, 0, nice) == 0) return;
}

// Real-time FIFO at the top priority, or at the highest one that the limit grants.
void RaiseThread() {
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return;
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur == 0) return;
    if (limit.rlim_cur < static_cast<rlim_t>(param.sched_priority))
        param.sched_priority = static_cast<int>(limit.rlim_cur);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

}  // namespace

PriorityBoost::PriorityBoost() {
    niceSaved_ = ReadNice(savedNice_);
    sched_param saved{};
    schedSaved_ = pthread_getschedparam(pthread_self(), &savedPolicy_, &saved) == 0;
    savedPriority_ = saved.sched_priority;
    if (niceSaved_) RaiseNice(savedNice_);
    if (schedSaved_) RaiseThread();
}

PriorityBoost::~PriorityBoost() {
    if (schedSaved_) {
        sched_param saved{};
        saved.sched_priority = savedPriority_;
        pthread_setschedparam(pthread_self(), savedPolicy_, &saved);
    }
    if (niceSaved_) setpriority(PRIO_PROCESS, 0, savedNice_);
}

}  // namespace plat
