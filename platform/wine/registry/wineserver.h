// Whether a running wineserver holds a prefix. The server keeps the registry in memory and
// writes it back to the prefix's files, over any change made to them meanwhile.
#pragma once
#include <string>

namespace plat::reg {

// The server of a prefix lives in a folder named after the prefix folder's device and inode
// (server-<dev>-<inode>, under /tmp/.wine-<uid> or /tmp/wine-XXXXXX) and holds a lock on the
// file "lock" there for as long as it runs.
bool WineserverHoldsPrefix(const std::string& prefixDir);

}  // namespace plat::reg
