// The machine as this process sees it: the drive table and the current folder, the
// message loop's hooks, the message-box handler, and what the backend keeps beside them
// (on the Linux host the prefix chosen and the registry files loaded from it).
//
// A program builds one at start-up and keeps it for its life; a test builds its own, so
// that it starts from an empty machine and leaves nothing behind. The platform's services
// act on the host built last that still lives; the one before comes back when it goes.
// Hosts are built and dropped on one thread while no other thread uses the platform.
// Before any is built the services act on the process's first host, empty like a new one.
#pragma once
#include <memory>

namespace plat {

struct HostState;

class Host {
public:
    Host();
    // Saves the registry files that still hold changes, as a process does at its end.
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

private:
    friend HostState& CurrentHostState();

    std::unique_ptr<HostState> state_;
    Host* previous_;
};

}  // namespace plat
