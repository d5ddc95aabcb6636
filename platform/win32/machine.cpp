// On Windows the machine is the one the program runs on: there is nothing to open.
#include "platform/machine.h"

#include "platform/winpath.h"

namespace plat {

bool OpenMachine() {
    ClearDrives();
    return false;
}

void MapPrefixDrives() { ClearDrives(); }

// The live registry is the system's own: no other process holds a copy to write back.
void CheckMachineFree() {}

}  // namespace plat
