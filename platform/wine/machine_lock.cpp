// The machine's lock on the Linux host: flock on a file in the prefix. The kernel lets
// go of it when the last descriptor of that opening is closed, so a holder that is killed
// frees the machine; the descriptor is closed on exec, so that no program started by the
// holder keeps it. The file stays: removing it would let two openings lock two files.
#include "platform/machine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/wine/prefix.h"
#include "platform/wine/registry/temp_files.h"

namespace plat {

namespace {

constexpr const char* kLockFile = "/.kodrix-install.lock";

// flock needs no write access: a lock file made by another user of the prefix serves too.
int OpenLockFile(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::create_directories(prefix, ec);
    if (ec) throw MachineError("Cannot create the Wine prefix '" + prefix + "': " + ec.message());
    const std::string path = prefix + kLockFile;
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) throw MachineError("Cannot open the lock file '" + path + "': " + std::strerror(errno));
    return fd;
}

}  // namespace

std::optional<MachineLock> TryLockMachine() {
    const std::string& prefix = PrefixPath();
    const int fd = OpenLockFile(prefix);
    int locked;
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return std::nullopt;
        throw MachineError("Cannot lock the file '" + prefix + kLockFile + "': " + std::strerror(error));
    }
    MachineLock lock(fd);
    // The machine is ours now: what killed saves left in it goes.
    reg::RemoveDeadSaves(prefix);
    return lock;
}

void MachineLock::Release() noexcept {
    if (handle_ >= 0) close(static_cast<int>(handle_));
    handle_ = -1;
}

}  // namespace plat
