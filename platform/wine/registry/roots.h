// Where the keys of each root key live.
#pragma once
#include <optional>

#include "platform/registry.h"
#include "platform/wine/registry/store.h"

namespace plat::reg {

struct RootPlace {
    HiveKind kind;
    KeyPath top;  // the root's own key in the file: empty, or Software\Classes for HKCR
};

// HKEY_CURRENT_USER is the user's file, HKEY_LOCAL_MACHINE the machine's, and
// HKEY_CLASSES_ROOT the machine's Software\Classes. Nullopt for any other root.
std::optional<RootPlace> PlaceOfRoot(RegistryRoot root);

}  // namespace plat::reg
