// An error of the installer's own, with its Polish message.
#pragma once
#include <exception>

#include "platform/error.h"

namespace app {

class InstallError : public plat::Error {
public:
    using plat::Error::Error;
};

// A step on the way out of a failure, whose own failure would hide the first one.
template <typename Step>
void Quietly(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// A later version is installed and the user did not want it replaced.
class NewerVersionInstalled : public InstallError {
public:
    using InstallError::InstallError;
};

// The user stopped the install (the close box, Ctrl+C, a termination signal).
class InstallCancelled : public InstallError {
public:
    using InstallError::InstallError;
};

}  // namespace app
