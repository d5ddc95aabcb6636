#include "platform/host.h"

#include "platform/host_state.h"

namespace plat {
namespace {

Host* current = nullptr;

}  // namespace

Host::Host() : state_(std::make_unique<HostState>()), previous_(current) { current = this; }

Host::~Host() {
    CloseBackendState(*state_->backend);
    current = previous_;
}

HostState& CurrentHostState() {
    if (current) return *current->state_;
    // The process's first host: what services called before main built one, or in a
    // program that builds none, act on. It lives until the process ends.
    static Host first;  // becomes the current one as it is built
    return *first.state_;
}

}  // namespace plat
