// Removal of the running program's own file, for an uninstaller that takes itself away
// together with the folder it was installed in.
#pragma once
#include <string>
#include <vector>

namespace plat {

// Arranges that, once this process has ended, its own file and then each of
// foldersIfEmpty (Windows paths, deepest first) that is empty by then are removed. On
// Windows a copy of the program in the temporary folder does it: started now, hidden,
// with a switch that RunRemovalIfAsked recognises, it waits for this process (at most
// an hour), removes the file and the folders, and is deleted itself when it ends. The
// program must not need files beside it to start. False when nothing could be arranged;
// always false on the Linux host, whose program is not inside the prefix it serves.
bool RemoveProgramAfterExit(const std::vector<std::string>& foldersIfEmpty);

// For main, first of all, with plat::ProgramArguments: true when this process is such a
// copy; it has then done its work, and main returns 0 at once.
bool RunRemovalIfAsked(const std::vector<std::string>& args);

}  // namespace plat
