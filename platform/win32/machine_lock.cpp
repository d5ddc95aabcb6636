// The machine's lock on Windows: a named mutex in the global namespace, so that the
// installs of every session see it. When its holder dies Windows hands it, abandoned,
// to the next one that asks, who then holds the machine. The thread that holds a mutex
// is given it again however often it asks, so this process keeps note of its own lock.
#include "platform/machine.h"

#include <atomic>
#include <string>

#include <windows.h>

namespace plat {

namespace {

constexpr const wchar_t* kMutexName = L"Global\\Kodrix2.5-Install";

std::atomic<bool>& HeldByThisProcess() {
    static std::atomic<bool> held{false};
    return held;
}

// Gives the note back on the way out unless the lock was taken.
class Attempt {
public:
    Attempt() : mine_(!HeldByThisProcess().exchange(true)) {}
    ~Attempt() {
        if (mine_ && !taken_) HeldByThisProcess() = false;
    }
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;
    bool Mine() const { return mine_; }
    void Taken() { taken_ = true; }

private:
    bool mine_;
    bool taken_ = false;
};

std::string Failure(const char* what, DWORD error) {
    return std::string("Cannot ") + what + " the install mutex (Windows error " + std::to_string(error) + ")";
}

}  // namespace

std::optional<MachineLock> TryLockMachine() {
    Attempt attempt;
    if (!attempt.Mine()) return std::nullopt;
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, kMutexName);
    if (!mutex) {
        const DWORD error = ::GetLastError();
        // Another user's install made it and has it open.
        if (error == ERROR_ACCESS_DENIED) return std::nullopt;
        throw MachineError(Failure("create", error));
    }
    const DWORD waited = ::WaitForSingleObject(mutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        attempt.Taken();
        return MachineLock(reinterpret_cast<std::intptr_t>(mutex));
    }
    const DWORD error = ::GetLastError();
    ::CloseHandle(mutex);
    if (waited == WAIT_TIMEOUT) return std::nullopt;
    throw MachineError(Failure("wait for", error));
}

void MachineLock::Release() noexcept {
    if (handle_ == -1) return;
    const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
    HeldByThisProcess() = false;
    handle_ = -1;
}

}  // namespace plat
