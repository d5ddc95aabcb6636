// Runs the built single-file installer as a separate process.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/wine/prefix.h"
#include "platform/winpath.h"

#include "support/wine_prefix.h"

namespace e2e {

inline std::string InstallerPath() { return std::string(KX_BIN_DIR) + "/kodrix-setup"; }

// A prefix made from nothing at the host folder prefix (no Wine runs), without Z: (the
// host's root, which the tool search would walk), with C:\praca as the folder that the
// installer starts in; this process works on it too.
inline void OpenBarePrefix(const std::string& prefix) {
    plat::SetPrefixPath(prefix);
    plat::OpenMachine();
    plat::ClearDrives();
    std::filesystem::remove(std::filesystem::path(prefix) / "dosdevices" / "z:");
    std::filesystem::create_directories(std::filesystem::path(prefix) / "drive_c" / "praca");
}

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
