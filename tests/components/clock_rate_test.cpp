// The clock measurement raises the thread's priority only while it counts.
#include "components/clock_rate.h"
#include "platform/priority_boost.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

namespace {

// The process's nice value and the calling thread's policy and real-time priority. The defaulted
// == compares all three.
struct Scheduling {
    int nice = 0;
    int policy = 0;
    int priority = 0;
    bool operator==(const Scheduling&) const = default;
};

Scheduling Current() {
    Scheduling s;
    s.nice = getpriority(PRIO_PROCESS, 0);
    sched_param param{};
    pthread_getschedparam(pthread_self(), &s.policy, &param);
    s.priority = param.sched_priority;
    return s;
}

TEST(PriorityBoost, RaisesWhileAliveAndRestoresAfterwards) {
    const Scheduling before = Current();
    {
        plat::PriorityBoost boost;
        const Scheduling during = Current();
        // A boost may lower the nice value or leave it. The thread's policy may stay or become
        // SCHED_FIFO, so both outcomes pass.
        EXPECT_LE(during.nice, before.nice);
        EXPECT_TRUE(during.policy == before.policy || during.policy == SCHED_FIFO);
    }
    EXPECT_EQ(Current(), before);
}

TEST(PriorityBoost, RestoresALoweredPriority) {
    const Scheduling before = Current();
    // Nineteen is the weakest nice value, so there is nowhere lower to go.
    if (before.nice >= 19) GTEST_SKIP() << "already at the lowest priority";
    // Lowering is always allowed; getting back may not be, so restore only if we can.
    ASSERT_EQ(setpriority(PRIO_PROCESS, 0, before.nice + 1), 0);
    const Scheduling lowered = Current();
    { plat::PriorityBoost boost; }
    // The boost must restore the lowered value it found, not the value the process started with.
    EXPECT_EQ(Current(), lowered);
    setpriority(PRIO_PROCESS, 0, before.nice);
}

TEST(MeasureClockRate, CountsTicksAndLeavesPriorityAsItWas) {
    const Scheduling before = Current();
    const double mhz = components::MeasureClockRate();
#if defined(__x86_64__) || defined(__i386__)
    // A positive rate is required only on x86. Elsewhere only the unchanged scheduling is checked.
    EXPECT_GT(mhz, 0.0);
#endif
    EXPECT_EQ(Current(), before);
}

}  // namespace
