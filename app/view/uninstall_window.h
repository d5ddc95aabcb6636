// The uninstall program on the screen: its boxes through the window toolkit, and a small
// window with the progress line while it removes.
#pragma once
#include <string>
#include <vector>

namespace app {

// The whole program with windows: 1 with a message on stderr when an interactive
// uninstall finds no display.
int RunUninstallWithWindows(const std::vector<std::string>& args);

}  // namespace app
