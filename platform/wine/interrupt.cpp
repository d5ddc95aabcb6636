/*
 * Records SIGINT, SIGTERM or SIGHUP in a flag that the handler only sets; InterruptRequested polls
 * it once CatchInterrupts installs the handler.
 */
#include "platform/interrupt.h"

#include <signal.h>

#include <initializer_list>

namespace plat {

namespace {

volatile sig_atomic_t requested = 0;

void Note(int) { requested = 1; }

}  // namespace

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool InterruptRequested() { return requested != 0; }

}  // namespace plat
