// What the machine's lock does alike on both hosts: it goes with its object. Each
// backend takes it (TryLockMachine) and gives it up (Release) in its own way.
#include "platform/machine.h"

#include <utility>

namespace plat {

MachineLock::~MachineLock() { Release(); }

MachineLock::MachineLock(MachineLock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

MachineLock& MachineLock::operator=(MachineLock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

}  // namespace plat
