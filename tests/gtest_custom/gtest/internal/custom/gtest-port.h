// GoogleTest's own customization header, taken by the Windows build's tests. The C++
// runtime of the win32 thread model has no std::mutex or std::condition_variable, of
// which GoogleTest makes the signal that lets the helper threads of its own tests start
// (these tests start none through it); here that signal is a flag the waiting thread
// looks at every millisecond.
#pragma once
#include <atomic>
#include <chrono>
#include <thread>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_ = true; }
    void WaitForNotification() {
        while (!notified_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
