/*
 * Creates the backend's state and frees it through its deleter; closing it saves the registry
 * hives at exit.
 */
#include "platform/wine/backend_state.h"

namespace plat {

BackendStatePtr NewBackendState() { return BackendStatePtr(new BackendState); }

void BackendStateDeleter::operator()(BackendState* state) const noexcept { delete state; }

void CloseBackendState(BackendState& state) noexcept { state.hives.SaveAtExit(); }

}  // namespace plat
