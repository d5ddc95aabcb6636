#include "platform/events.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/host.h"

namespace {

TEST(EventsTest, DefaultsDoNothing) {
    const plat::Host host;
    plat::PumpEvents();
    EXPECT_FALSE(plat::IsKeyDown(0x1B));
    std::int16_t value = 42;
    plat::SendCommand(7, 3, &value);
    EXPECT_EQ(value, 42);
}

TEST(EventsTest, HooksInstalledAndRestored) {
    int pumps = 0;
    plat::EventHooks hooks;
    hooks.pump = [&] { ++pumps; };
    hooks.keyDown = [](int key) { return key == 0x1B; };
    hooks.sendCommand = [](std::uint16_t window, std::int16_t id, std::int16_t* value) {
        if (window == 5 && id == 9 && *value == 50) *value = static_cast<std::int16_t>(0xFFFF);
    };
    const plat::EventHooks previous = plat::SetEventHooks(hooks);
    plat::PumpEvents();
    plat::PumpEvents();
    EXPECT_EQ(pumps, 2);
    EXPECT_TRUE(plat::IsKeyDown(0x1B));
    EXPECT_FALSE(plat::IsKeyDown(0x0D));
    std::int16_t value = 50;
    plat::SendCommand(5, 9, &value);
    EXPECT_EQ(value, -1);

    const plat::EventHooks mine = plat::SetEventHooks(previous);
    EXPECT_TRUE(mine.pump);
    plat::PumpEvents();
    EXPECT_EQ(pumps, 2);
}

TEST(ClockTest, TickCountGoesOnInTimerSteps) {
    const std::uint32_t a = plat::GetTickCount();
    plat::Sleep(40);
    const std::uint32_t b = plat::GetTickCount();
    // A step of the system timer (at most about 16 ms) may be missed at either end;
    // modular: survives the wrap.
    EXPECT_GE(static_cast<std::uint32_t>(b - a), 40u - 16u);
    EXPECT_LT(static_cast<std::uint32_t>(b - a), 60000u);
}

// The clock rate divides by this counter's interval: it must count the sleep in full.
TEST(ClockTest, PerformanceCounterCountsASleepInFull) {
    const std::uint64_t frequency = plat::PerformanceFrequency();
    ASSERT_GE(frequency, 1000u);
    const std::uint64_t a = plat::ReadPerformanceCounter();
    plat::Sleep(20);
    const std::uint64_t b = plat::ReadPerformanceCounter();
    EXPECT_GE(b - a, frequency / 50);
}

}  // namespace
