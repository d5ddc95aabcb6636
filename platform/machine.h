// The Windows machine that the installer works on: a Wine prefix.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/error.h"

namespace plat {

// The machine cannot be made or opened; what() names the host folder and the cause.
class MachineError : public Error {
public:
    using Error::Error;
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

// The right to change the machine, held by one install or uninstall at a time: each
// loads the registry, changes it and writes it back, so two at once lose each other's
// changes. Taken before the machine is opened, held until the work is done; it goes with
// the object, and with the process when that dies, however it dies. On Linux it is a lock
// on the file .kodrix-install.lock in the prefix (made with the prefix's folder when
// missing); on Windows a named mutex, which must be given up by the thread that took it.
class MachineLock {
public:
    ~MachineLock();
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;
    MachineLock(MachineLock&& other) noexcept;
    MachineLock& operator=(MachineLock&& other) noexcept;

private:
    friend std::optional<MachineLock> TryLockMachine();
    explicit MachineLock(std::intptr_t handle) : handle_(handle) {}
    void Release() noexcept;

    std::intptr_t handle_;  // the lock file's descriptor or the mutex's handle; -1 when moved from
};

// Takes the lock without waiting: empty while another holder has it (another process,
// or another lock of this one). Once it is taken, the temporary files that killed saves
// of the registry left in the prefix are removed. Raises MachineError when the lock
// cannot be made (the prefix's folder cannot be created, say).
std::optional<MachineLock> TryLockMachine();

// Refills the drive table from the prefix's dosdevices alone (drives not linked there
// are unmapped).
void MapPrefixDrives();

}  // namespace plat
