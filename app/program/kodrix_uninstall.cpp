// The uninstall program: Uninstall.exe in the install folder on Windows, kodrix-uninstall
// over a Wine prefix on Linux.
#include "app/view/uninstall_window.h"
#include "platform/command_line.h"
#include "platform/host.h"

int main(int argc, char** argv) {
    const plat::Host host;
    return app::RunUninstallWithWindows(plat::ProgramArguments(argc, argv));
}
