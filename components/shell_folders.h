// The current user's shell folders, found as the shell finds them: the value of the
// "Shell Folders" key, and where that is missing or empty the value of the same name in
// "User Shell Folders" (usually REG_EXPAND_SZ, "%USERPROFILE%\Desktop"). The registry is
// only read.
#pragma once
#include <string>

namespace components {

struct ShellFolder {
    std::string Path;   // full Windows path without a closing backslash; empty when unknown
    std::string Error;  // why it is unknown: the keys lack it, a variable is not set, the
                        // value is no folder below a drive's root, the registry is damaged
};

// valueName: "Desktop", "SendTo", "Start Menu", ...
ShellFolder FindShellFolder(const std::string& valueName);

}  // namespace components
