// Exit statuses of the installer's programs, for the deployment tools that run them
// unattended: each says what happened to the machine.
#pragma once

namespace app {

enum ExitStatus : int {
    ExitDone = 0,         // everything done (the uninstall kept what it had to keep)
    ExitStartFailed = 1,  // the command line or the start-up failed; nothing changed
    ExitCancelled = 2,    // the user said no; nothing changed
    ExitRefused = 3,      // a check before the first change refused; nothing changed
    ExitIncomplete = 5,   // failed part way; the report names what is left
};

}  // namespace app
