/*
 * Gives the program's arguments and its own path on the Linux host; RawArguments always gives
 * nullopt.
 */
#include "platform/command_line.h"

#include <unistd.h>

#include "platform/winpath.h"

namespace plat {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::optional<std::string> RawArguments() { return std::nullopt; }

std::optional<std::string> ProgramPath() {
    std::string host(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", host.data(), host.size());
    // A link that fills the whole 4096-byte buffer may be cut short, so it counts as a failure, as
    // does a read error.
    if (n <= 0 || static_cast<std::size_t>(n) >= host.size()) return std::nullopt;
    host.resize(static_cast<std::size_t>(n));
    // FromHostPath turns the host path into a Windows path; its nullopt passes straight through.
    return FromHostPath(host);
}

}  // namespace plat
