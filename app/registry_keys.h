// Registry keys as whole things: which keys on a path do not exist yet (an install
// records them, so that its removal takes away only what it made), and removing a key
// only while it is empty.
#pragma once
#include <string>
#include <vector>

#include "platform/registry.h"

namespace app {

// The keys of path (components joined by "\") that do not exist under root, outermost
// first: for "Software\Velmor\Kodrix2.5" with only "Software" there, "Software\Velmor"
// and "Software\Velmor\Kodrix2.5".
std::vector<std::string> MissingKeys(plat::RegistryRoot root, const std::string& path);

// Removes the key when it has neither values nor subkeys; answers whether it is gone.
bool RemoveKeyIfEmpty(plat::RegistryRoot root, const std::string& path);

}  // namespace app
