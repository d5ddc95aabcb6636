// The machine's lock on Windows: one holder at a time, across processes and within one;
// given up with its object, and with its process when that is killed, also when another
// process has the mutex open at that moment (Windows then hands it over abandoned).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/machine.h"
#include <windows.h>

namespace {

namespace fs = std::filesystem;

const fs::path kHelper = fs::path(KX_BIN_DIR) / "kx-machine-lock-helper.exe";
// The name the backend gives its mutex.
constexpr const wchar_t* kMutexName = L"Global\\Kodrix2.5-Install";
constexpr DWORD kMostWaitMs = 60000;

class Handle {
public:
    explicit Handle(HANDLE h = nullptr) : h_(h) {}
    ~Handle() {
        if (h_) ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return h_; }

private:
    HANDLE h_;
};

// The helper started with the arguments; its process handle, or none.
HANDLE Start(const std::wstring& arguments) {
    std::wstring line = L"\"" + kHelper.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(kHelper.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    ::CloseHandle(process.hThread);
    return process.hProcess;
}

DWORD ExitStatus(HANDLE process) {
    if (::WaitForSingleObject(process, kMostWaitMs) != WAIT_OBJECT_0) return 1000;
    DWORD status = 1001;
    ::GetExitCodeProcess(process, &status);
    return status;
}

// What another process is told when it asks for the lock: 0 granted, 3 refused.
DWORD AnotherProcessAsks() {
    const Handle helper(Start(L"ask"));
    return helper.Get() ? ExitStatus(helper.Get()) : 2000;
}

// A process that holds the lock until it is told to give it up, or is killed.
class Holder {
public:
    Holder()
        : ready_(::CreateEventW(nullptr, TRUE, FALSE, EventName(L"ready").c_str())),
          go_(::CreateEventW(nullptr, TRUE, FALSE, EventName(L"go").c_str())),
          process_(Start(L"hold " + EventName(L"ready") + L" " + EventName(L"go"))) {}
    ~Holder() {
        if (process_.Get()) ::TerminateProcess(process_.Get(), 9);
    }

    // Waits until it holds the lock; false when it ended first.
    bool Holds() {
        if (!process_.Get() || !ready_.Get()) return false;
        const HANDLE either[] = {ready_.Get(), process_.Get()};
        return ::WaitForMultipleObjects(2, either, FALSE, kMostWaitMs) == WAIT_OBJECT_0;
    }
    // It gives the lock up and ends: its exit status (0 when it held the lock until then).
    DWORD Release() {
        ::SetEvent(go_.Get());
        return ExitStatus(process_.Get());
    }
    void Kill() {
        ::TerminateProcess(process_.Get(), 9);
        ::WaitForSingleObject(process_.Get(), kMostWaitMs);
    }

private:
    std::wstring EventName(const wchar_t* what) const {
        return L"kx-lock-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(number_) + L"-" + what;
    }

    inline static int count_ = 0;
    const int number_ = ++count_;  // each holder its own events
    Handle ready_, go_, process_;
};

TEST(Win32MachineLock, AnotherProcessGetsItOnlyOnceTheHolderLetsGoOrDies) {
    const struct Case {
        const char* name;
        bool killed;         // else it gives the lock up and ends
        bool keptOpenHere;   // this process has the mutex open when the holder dies
    } cases[] = {
        {"the holder gives it up", false, false},
        {"the holder is killed", true, false},
        {"the holder is killed while another has the mutex open", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holder holder;
        ASSERT_TRUE(holder.Holds()) << kHelper;
        EXPECT_FALSE(plat::TryLockMachine());
        EXPECT_EQ(AnotherProcessAsks(), 3u);
        const Handle openHere(c.keptOpenHere ? ::OpenMutexW(SYNCHRONIZE, FALSE, kMutexName) : nullptr);
        ASSERT_EQ(openHere.Get() != nullptr, c.keptOpenHere);
        if (c.killed) holder.Kill();
        else EXPECT_EQ(holder.Release(), 0u);
        EXPECT_TRUE(plat::TryLockMachine());
    }
}

TEST(Win32MachineLock, OneLockOfTheProcessHoldsItUntilItsLastOwnerGoes) {
    {
        std::optional<plat::MachineLock> first = plat::TryLockMachine();
        ASSERT_TRUE(first);
        EXPECT_FALSE(plat::TryLockMachine());  // the same thread: Windows would hand the mutex over again
        plat::MachineLock moved = std::move(*first);
        first.reset();  // moved from: it has nothing to give up
        EXPECT_FALSE(plat::TryLockMachine());
        EXPECT_EQ(AnotherProcessAsks(), 3u);
    }
    EXPECT_EQ(AnotherProcessAsks(), 0u);
    EXPECT_TRUE(plat::TryLockMachine());
}

}  // namespace
