// Exit statuses of the installer's programs, for the deployment tools that run them
// unattended: each says what happened to the machine.
#pragma once

namespace app {

enum ExitStatus : int {
    ExitDone = 0,         // everything done (the uninstall kept what it had to keep)
    ExitStartFailed = 1,  // the command line or the start-up failed; nothing changed
    ExitCancelled = 2,    // the user said no or stopped the install; nothing changed, or every change undone
    ExitRefused = 3,      // a check before the first change refused; nothing changed
    ExitWithdrawn = 4,    // failed during the install; every change undone
    ExitIncomplete = 5,   // failed part way; the report names what is left
    ExitNewerInstalled = 6,  // a later version is installed and stays; nothing changed
};

}  // namespace app
