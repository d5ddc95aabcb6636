// On the Linux host the machine is a prefix made from nothing (no Wine needed), its
// drives mapped, without Z: (the host's root).
#include "machine_fixture.h"

#include "platform/machine.h"
#include "platform/wine/prefix.h"

namespace apptest {

void MachineTest::SetUp() {
    plat::SetPrefixPath(temp_.Host("prefix"));
    plat::OpenMachine();
    plat::UnmapDrive('Z');
    ASSERT_EQ(plat::SetCurrentDir("C:\\"), 0);
}

void MachineTest::TearDown() {}

}  // namespace apptest
