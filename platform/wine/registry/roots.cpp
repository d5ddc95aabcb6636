/*
 * Maps a root key to its hive file and to the path in that file where the root begins.
 */
#include "platform/wine/registry/roots.h"

namespace plat::reg {

std::optional<RootPlace> PlaceOfRoot(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::CurrentUser: return RootPlace{HiveKind::User, {}};
    case RegistryRoot::LocalMachine: return RootPlace{HiveKind::Machine, {}};
    case RegistryRoot::ClassesRoot: return RootPlace{HiveKind::Machine, {u"Software", u"Classes"}};
    default: return std::nullopt;
    }
}

}  // namespace plat::reg
