// Another process for the machine lock's test.
//   kx-machine-lock-helper ask               exits 0 when it got the lock, 3 when refused
//   kx-machine-lock-helper hold READY GO     takes the lock (3 when refused), signals the
//                                            event READY, and gives it up once GO is signalled
#include <optional>
#include <string>

#include "platform/machine.h"
#include <windows.h>

namespace {

// Long enough for any test; a helper whose test went away ends by itself.
constexpr DWORD kMostWaitMs = 120000;

int Hold(const char* ready, const char* go) {
    const HANDLE readyEvent = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, ready);
    const HANDLE goEvent = ::OpenEventA(SYNCHRONIZE, FALSE, go);
    if (!readyEvent || !goEvent) return 1;
    std::optional<plat::MachineLock> lock = plat::TryLockMachine();
    if (!lock) return 3;
    ::SetEvent(readyEvent);
    return ::WaitForSingleObject(goEvent, kMostWaitMs) == WAIT_OBJECT_0 ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        if (command == "ask" && argc == 2) return plat::TryLockMachine() ? 0 : 3;
        if (command == "hold" && argc == 4) return Hold(argv[2], argv[3]);
    } catch (const plat::MachineError&) {
    }
    return 1;
}
