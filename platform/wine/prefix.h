// The Wine-style prefix that stands for the Windows machine: $WINEPREFIX, or ~/.wine.
#pragma once
#include <string>

namespace plat {

// Host folder of the prefix in use.
const std::string& PrefixPath();
// Chooses another prefix (tests, tools); later calls of PrefixPath answer it.
void SetPrefixPath(std::string hostFolder);

}  // namespace plat
