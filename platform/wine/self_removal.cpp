#include "platform/self_removal.h"

namespace plat {

// The Linux program serves a prefix from outside it: no file of its own is to go, and
// it is never started as the copy that removes one.
bool RemoveProgramAfterExit(const std::vector<std::string>&) { return false; }

bool RunRemovalIfAsked(const std::vector<std::string>&) { return false; }

}  // namespace plat
