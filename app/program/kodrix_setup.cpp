// kodrix-setup: the single-file installer. Its payload archive is the resource "ZIP" 1:
// on Windows a resource of the program, elsewhere appended to the program's file.
#include <string>
#include <vector>

#include "app/application.h"
#include "app/view/run_windows.h"
#include "platform/command_line.h"
#include "platform/host.h"

int main(int argc, char** argv) {
    const plat::Host host;
    return app::Main(plat::ProgramArguments(argc, argv), app::RunWindows);
}
