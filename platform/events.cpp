/*
 * Forwards each message-loop service to the hooks kept in the current host's state. A hook that is
 * not set makes the call do nothing, or answer false for a key.
 */
#include "platform/events.h"

#include <utility>

#include "platform/host_state.h"

namespace plat {

namespace {

EventHooks& Hooks() { return CurrentHostState().events; }

}  // namespace

EventHooks SetEventHooks(EventHooks hooks) {
    // Hands back the replaced hooks so they can be restored.
    return std::exchange(Hooks(), std::move(hooks));
}

void PumpEvents() {
    if (Hooks().pump) Hooks().pump();
}

bool IsKeyDown(int virtualKey) {
    return Hooks().keyDown ? Hooks().keyDown(virtualKey) : false;
}

void SendCommand(std::uint16_t window, std::int16_t id, std::int16_t* value) {
    if (Hooks().sendCommand) Hooks().sendCommand(window, id, value);
}

}  // namespace plat
