// A watch sees the failures noted while it lives, and only those; the thread's last
// failure goes on as before.
#include "platform/host_failure.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using plat::HostFailure;

TEST(HostFailureWatchTest, SeesWhatIsNotedWhileItLivesAtEveryLevel) {
    // Clears what earlier code on this thread noted, so the watches start from a known state.
    plat::ClearHostFailure();
    plat::NoteHostFailure("C:\\before", "noted before");
    // The watch begins after the first failure was noted, so it does not report that one.
    plat::HostFailureWatch outer;
    EXPECT_EQ(outer.Last(), HostFailure{}) << "a failure from before is not the watch's";
    {
        plat::HostFailureWatch inner;
        plat::NoteHostFailure("C:\\inner", "disk full");
        EXPECT_EQ(inner.Last(), (HostFailure{"C:\\inner", "disk full"}));
    }
    // When the inner watch ends, the outer one still reports the failure noted inside it.
    EXPECT_EQ(outer.Last(), (HostFailure{"C:\\inner", "disk full"}));
    plat::NoteHostFailure("C:\\outer", "read-only file");
    EXPECT_EQ(outer.Last(), (HostFailure{"C:\\outer", "read-only file"}));
    // The thread's last failure is still the newest note, whatever watches exist.
    EXPECT_EQ(plat::LastHostFailure(), (HostFailure{"C:\\outer", "read-only file"}));
    // Describe joins the path and the message with ": ", and an empty failure gives an empty
    // string.
    EXPECT_EQ(plat::Describe(outer.Last()), "C:\\outer: read-only file");
    EXPECT_EQ(plat::Describe({}), "");
}

TEST(HostFailureWatchTest, AnotherThreadsFailuresAreNotSeen) {
    plat::HostFailureWatch watch;
    // The note is made on another thread, which is joined before the check so the note has surely
    // happened, yet this thread's watch still sees nothing.
    std::thread([] { plat::NoteHostFailure("C:\\elsewhere", "denied"); }).join();
    EXPECT_EQ(watch.Last(), HostFailure{});
}

}  // namespace
