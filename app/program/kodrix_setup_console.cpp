// kodrix-setup for a system whose installer window is not there yet: the unattended
// install only. The payload archive is this program's resource "ZIP" 1.
#include "app/application.h"
#include "platform/command_line.h"

int main(int argc, char** argv) { return app::Main(plat::ProgramArguments(argc, argv)); }
