// The percentages an entry's extraction sends, and the two ways of cancelling it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/events.h"
#include "platform/host.h"
#include "unzip/entry_progress.h"

namespace {

// Checks how EntryProgress turns a consumed count and an entry size into a percentage from 0 to
// 100, and how Report answers true to cancel. Begin takes a window and an id: with a window, each
// new percentage goes out through the message hook, and the reply decides the answer (-1 cancels,
// 0 does not). With window 0, the id is a key, and the key hook is asked whether it is held. Event
// hooks are a triple of pump, key query and message sender, and a test may leave any of them null.
class EntryProgressTest : public testing::Test {
protected:
    const plat::Host host_;
    unzip::EntryProgress progress;
};

struct ProgressCase {
    std::int32_t consumed, size;
    std::int16_t expected;
};

TEST_F(EntryProgressTest, Percentages) {
    // 999999 of 1000000 gives 99, not 100: the percentage is truncated, never rounded up.
    const ProgressCase cases[] = {
        {1500000, 3000000, 50},   // above the integer range: floating point
        {2048, 1000, 100},        // capped
        {999999, 1000000, 99},
        {2048, 3, 100},
        {2000000000, 2, 100},
        {0, 10, 0},
    };
    for (const auto& c : cases) {
        progress.Begin(0, 0);
        // -1 equals no percentage, so each case computes and stores its own instead of matching a
        // leftover.
        progress.SetLastPercent(-1);
        EXPECT_FALSE(progress.Report(c.consumed, c.size));
        EXPECT_EQ(progress.LastPercent(), c.expected) << c.consumed << " of " << c.size;
    }
}

TEST_F(EntryProgressTest, EmptyEntryChangesNothing) {
    progress.Begin(0, 0);
    progress.SetLastPercent(7);
    progress.Report(2048, 0);
    EXPECT_EQ(progress.LastPercent(), 7);
}

TEST_F(EntryProgressTest, MessageCanCancelAndAnswerIsNotLatched) {
    std::vector<std::int16_t> seen;
    std::int16_t answer = -1;
    plat::SetEventHooks({nullptr, nullptr, [&](std::uint16_t window, std::int16_t id, std::int16_t* value) {
                             EXPECT_EQ(window, 9);
                             EXPECT_EQ(id, 77);
                             seen.push_back(*value);
                             *value = answer;
                         }});
    progress.Begin(9, 77);
    EXPECT_TRUE(progress.Report(500, 1000));
    EXPECT_TRUE(progress.Report(500, 1000));  // same percentage: no message, the answer stays
    answer = 0;
    // 60 differs from the stored 50, so a message goes out again and its reply of 0 replaces the
    // earlier -1.
    EXPECT_FALSE(progress.Report(600, 1000));
    EXPECT_EQ(seen, (std::vector<std::int16_t>{50, 60}));
}

TEST_F(EntryProgressTest, HeldKeyCancelsWithoutWindow) {
    int asked = 0;
    plat::SetEventHooks({nullptr, [&](int key) { asked = key; return true; }, nullptr});
    progress.Begin(0, 0x1B);
    EXPECT_TRUE(progress.Report(10, 1000));
    EXPECT_EQ(asked, 0x1B);
}

TEST_F(EntryProgressTest, BetweenBlocksPumpsFirstAndNotesTheTick) {
    std::vector<int> order;
    plat::SetEventHooks({[&] { order.push_back(1); }, nullptr,
                         [&](std::uint16_t, std::int16_t, std::int16_t*) { order.push_back(2); }});
    progress.Begin(3, 1);
    // Begin leaves the tick at zero; BetweenBlocks pumps first, then sends the percentage, and
    // records a nonzero tick.
    EXPECT_EQ(progress.LastPumpTick(), 0u);
    progress.BetweenBlocks(100, 200);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NE(progress.LastPumpTick(), 0u);
}

}  // namespace
