// Runs the built single-file installer as a separate process.
#pragma once
#include <string>
#include <vector>

#include "support/wine_prefix.h"

namespace e2e {

inline std::string InstallerPath() { return std::string(KX_BIN_DIR) + "/kodrix-setup"; }

// The installer with args, started in the host folder cwd, with extra environment.
// prefixCommand (for example unshare ...) runs in front of it when given: it receives
// the folder and the installer command line as "$@".
inline testsupport::ProcessResult RunInstaller(const std::string& cwd, const std::vector<std::string>& args,
                                               const std::vector<std::string>& env,
                                               const std::string& setup = "") {
    std::vector<std::string> shArgs = {"-c", setup + (setup.empty() ? "" : " && ") + "cd \"$0\" && exec \"$@\"",
                                       cwd, InstallerPath()};
    shArgs.insert(shArgs.end(), args.begin(), args.end());
    return testsupport::RunProcess("/bin/sh", shArgs, env, {"DISPLAY", "WAYLAND_DISPLAY"});
}

}  // namespace e2e
