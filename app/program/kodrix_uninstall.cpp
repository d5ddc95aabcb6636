// The uninstall program: Uninstall.exe in the install folder on Windows, kodrix-uninstall
// over a Wine prefix on Linux.
#include "app/view/uninstall_window.h"
#include "platform/command_line.h"

int main(int argc, char** argv) { return app::RunUninstallWithWindows(plat::ProgramArguments(argc, argv)); }
