// Runs the built single-file installer as a separate process.
#pragma once
#include <string>
#include <vector>

#include "support/wine_prefix.h"

namespace e2e {

inline std::string InstallerPath() { return std::string(KX_BIN_DIR) + "/kodrix-setup"; }

// The installer with args, started in the host folder cwd, with extra environment. A
// setup command runs first in the same shell (in it, $0 is cwd).
inline testsupport::ProcessResult RunInstaller(const std::string& cwd, const std::vector<std::string>& args,
                                               const std::vector<std::string>& env,
                                               const std::string& setup = "",
                                               const std::string& program = InstallerPath()) {
    std::vector<std::string> shArgs = {"-c", setup + (setup.empty() ? "" : " && ") + "cd \"$0\" && exec \"$@\"",
                                       cwd, program};
    shArgs.insert(shArgs.end(), args.begin(), args.end());
    return testsupport::RunProcess("/bin/sh", shArgs, env, {"DISPLAY", "WAYLAND_DISPLAY"});
}

}  // namespace e2e
