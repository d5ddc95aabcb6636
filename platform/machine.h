// The Windows machine that the installer works on: a Wine prefix.
#pragma once
#include <stdexcept>

namespace plat {

// The machine cannot be made or opened; what() names the host folder and the cause.
class MachineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens the machine at PrefixPath(): creates the prefix from nothing when it does not
// exist (see CreatePrefix), then fills the drive table from its dosdevices links, one
// drive for each link named like "c:" (the target as the drive's folder). Answers true
// when the prefix was created now. Raises MachineError when it cannot be created, or when
// a registry file of it cannot be read (the ERegistryException nested in it, found before
// anything is changed).
bool OpenMachine();

// Raises MachineError while another process holds a copy of the registry that it would
// write over any change (on Linux a running wineserver on the prefix), so an install must
// not begin.
void CheckMachineFree();

// Refills the drive table from the prefix's dosdevices alone (drives not linked there
// are unmapped).
void MapPrefixDrives();

}  // namespace plat
