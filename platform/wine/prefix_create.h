// A Wine prefix from nothing: the least that Wine accepts and completes itself the next
// time it starts in it (it then adds its own programs, keys and folders around ours).
// Only the machine (platform/machine.h) makes one.
#pragma once

namespace plat {

// True when the prefix at PrefixPath() has been set up (it holds its registry).
bool PrefixExists();

// Makes the prefix at PrefixPath(): drive_c with C:\windows and its system folder and
// the user's shell folders, dosdevices with c: and z:, system.reg and user.reg with
// the Windows NT "CurrentVersion" values and the user's "Shell Folders". Pieces that
// exist already are kept as they are. Raises MachineError.
void CreatePrefix();

}  // namespace plat
