/*
 * Decides whether a wineserver is running for a Wine prefix by probing its lock files.
 * WineserverHoldsPrefix stats the prefix folder and builds the server folder name from its device
 * and inode in hex. LockCandidates globs that name under the per-user root and every /tmp/wine-*
 * root. LockHeld then asks each match with F_GETLK whether some process holds a lock there, and
 * the first held lock answers true.
 */
#include "platform/wine/registry/wineserver.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace plat::reg {
namespace {

std::vector<std::string> LockCandidates(const std::string& serverDir) {
    std::vector<std::string> found;
    // The per-user path has no wildcard, so glob only returns it when it exists. A failed or empty
    // glob adds nothing, and the result may be empty.
    for (const std::string& pattern : {"/tmp/.wine-" + std::to_string(getuid()) + "/" + serverDir + "/lock",
                                      "/tmp/wine-*/" + serverDir + "/lock"}) {
        glob_t matches{};
        if (glob(pattern.c_str(), 0, nullptr, &matches) == 0)
            for (std::size_t i = 0; i < matches.gl_pathc; ++i) found.emplace_back(matches.gl_pathv[i]);
        globfree(&matches);
    }
    return found;
}

bool LockHeld(const std::string& lockFile) {
    const int fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    // A lock file that cannot be opened counts as not held.
    if (fd < 0) return false;
    struct flock probe{};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_GETLK leaves l_type at F_UNLCK when nothing would block a write lock over the whole file.
    // Locks held by this process itself are not reported.
    const bool held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return held;
}

}  // namespace

bool WineserverHoldsPrefix(const std::string& prefixDir) {
    struct stat st{};
    if (stat(prefixDir.c_str(), &st) != 0) return false;
    char serverDir[64];
    // Example: device 0x803 and inode 0x1a2b give "server-803-1a2b", in lowercase hex without
    // padding.
    std::snprintf(serverDir, sizeof serverDir, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    for (const auto& lock : LockCandidates(serverDir))
        if (LockHeld(lock)) return true;
    return false;
}

}  // namespace plat::reg
