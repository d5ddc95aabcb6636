// Windows keeps the registry and the machine's folders itself: a host here holds only
// what both backends share.
#include "platform/host_state.h"

namespace plat {

struct BackendState {};

BackendStatePtr NewBackendState() { return BackendStatePtr(new BackendState); }

void BackendStateDeleter::operator()(BackendState* state) const noexcept { delete state; }

void CloseBackendState(BackendState&) noexcept {}

}  // namespace plat
