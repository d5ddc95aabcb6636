#include "platform/wine/registry/temp_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

namespace plat::reg {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempMark = ".kxtmp";
constexpr std::string_view kRegistryExtension = ".reg";

// The process that saves through a file of this name; none when it is not one.
std::optional<pid_t> SaverOf(std::string_view name) {
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || !name.substr(0, mark).ends_with(kRegistryExtension)) return std::nullopt;
    const std::string_view digits = name.substr(mark + kTempMark.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
    return pid;
}

// A process that cannot be signalled for want of permission lives too; so does a zombie
// until its parent has reaped it.
bool HasEnded(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string SaveTempPath(const std::string& file, pid_t pid) {
    return file + std::string(kTempMark) + std::to_string(pid);
}

void RemoveDeadSaves(const std::string& prefixDir) {
    std::error_code ec;
    for (fs::directory_iterator it(prefixDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<pid_t> saver = SaverOf(it->path().filename().native());
        std::error_code statusError;
        if (!saver || !fs::is_regular_file(it->symlink_status(statusError)) || !HasEnded(*saver)) continue;
        unlink(it->path().c_str());
    }
}

}  // namespace plat::reg
