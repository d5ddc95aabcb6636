// The message loop's services as the engine sees them. A headless program pumps nothing
// and has no keys held down; a window toolkit (or a test) installs its own hooks.
#pragma once
#include <cstdint>
#include <functional>

namespace plat {

struct EventHooks {
    // Dispatches every pending window message of the thread.
    std::function<void()> pump;
    // True when the virtual key is down at this moment.
    std::function<bool(int virtualKey)> keyDown;
    // Sends WM_COMMAND synchronously to window with wParam = id; lParam points at value,
    // which the receiver may change (0xFFFF cancels).
    std::function<void(std::uint16_t window, std::int16_t id, std::int16_t* value)> sendCommand;
};

// Installs hooks; returns the previous ones so that a caller can restore them.
EventHooks SetEventHooks(EventHooks hooks);

void PumpEvents();
bool IsKeyDown(int virtualKey);
void SendCommand(std::uint16_t window, std::int16_t id, std::int16_t* value);

}  // namespace plat
