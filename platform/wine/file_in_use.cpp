#include "platform/fileinfo.h"

namespace plat {

// The Linux program cannot see which files the prefix's Windows programs hold open;
// whether any of them still runs is asked of the prefix's wineserver instead.
bool FileInUse(std::string_view) { return false; }

}  // namespace plat
