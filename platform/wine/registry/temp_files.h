// The temporary file that a save of a registry file writes beside it and then renames
// over it (store.cpp). It is named after the saving process, so that one that a killed
// process left behind can be told from one being written.
#pragma once
#include <string>
#include <sys/types.h>

namespace plat::reg {

// "<file>.kxtmp<pid>".
std::string SaveTempPath(const std::string& file, pid_t pid);

// Removes from the prefix's folder the files "*.reg.kxtmp<pid>" whose process has
// ended. Those of living processes, this one included, are theirs to finish.
void RemoveDeadSaves(const std::string& prefixDir);

}  // namespace plat::reg
