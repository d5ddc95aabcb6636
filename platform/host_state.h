// What a host holds, for the platform's own sources: the parts that both backends share,
// and the backend's own part, defined beside the backend.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "platform/events.h"

namespace plat {

struct BackendState;
struct BackendStateDeleter {
    void operator()(BackendState* state) const noexcept;
};
using BackendStatePtr = std::unique_ptr<BackendState, BackendStateDeleter>;
BackendStatePtr NewBackendState();
// What the backend does when its host goes, while the host is still whole.
void CloseBackendState(BackendState& state) noexcept;

struct HostState {
    // Per letter A..Z: the drive's folder, or what the backend takes for an unmapped one.
    std::array<std::optional<std::string>, 26> drives;
    // The current folder, once a caller has chosen one.
    std::optional<std::string> currentDir;
    EventHooks events;
    // Empty: the backend's own box.
    MessageBoxHandler messageBox;
    BackendStatePtr backend = NewBackendState();
};

// The state of the host that the services act on now.
HostState& CurrentHostState();
inline BackendState& CurrentBackendState() { return *CurrentHostState().backend; }

}  // namespace plat
