#include "platform/wine/prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/wine/backend_state.h"

namespace plat {

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// Trailing slashes would make "<prefix>/x" paths and comparisons differ for one folder.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Where Wine keeps its machine: $WINEPREFIX, or ~/.wine when that is unset or empty.
std::string DefaultPrefix() {
    if (const char* p = std::getenv("WINEPREFIX"); p && *p) return WithoutTrailingSlash(p);
    return WithoutTrailingSlash(HomeFolder()) + "/.wine";
}

std::optional<std::string>& Chosen() { return CurrentBackendState().prefix; }

}  // namespace

const std::string& PrefixPath() {
    auto& chosen = Chosen();
    if (!chosen) chosen = DefaultPrefix();
    return *chosen;
}

void SetPrefixPath(std::string hostFolder) { Chosen() = WithoutTrailingSlash(std::move(hostFolder)); }

}  // namespace plat
