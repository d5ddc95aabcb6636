#include "platform/interrupt.h"

#include <windows.h>

#include <atomic>

namespace plat {

namespace {

std::atomic<bool> requested{false};

// Runs on a thread of its own; answering TRUE keeps the process alive for the undo. A
// console being closed gives the process a few seconds more.
BOOL WINAPI Note(DWORD) {
    requested = true;
    return TRUE;
}

}  // namespace

void CatchInterrupts() { ::SetConsoleCtrlHandler(Note, TRUE); }

bool InterruptRequested() { return requested; }

}  // namespace plat
