// A stand-in for the uninstaller: asks for its own file and the folder it is in to be
// removed once it has ended, and ends with status 42, which its waiter must see.
#include "platform/command_line.h"
#include "platform/self_removal.h"

int main(int argc, char** argv) {
    const auto args = plat::ProgramArguments(argc, argv);
    if (plat::RunRemovalIfAsked(args)) return 0;
    const auto self = plat::ProgramPath();
    if (!self) return 1;
    return plat::RemoveProgramAfterExit({self->substr(0, self->rfind('\\'))}) ? 42 : 2;
}
