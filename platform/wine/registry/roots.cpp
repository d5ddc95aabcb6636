#include "platform/wine/registry/roots.h"

namespace plat::reg {

std::optional<RootPlace> PlaceOfRoot(HKEY root) {
    switch (root) {
    case HKEY_CURRENT_USER: return RootPlace{HiveKind::User, {}};
    case HKEY_LOCAL_MACHINE: return RootPlace{HiveKind::Machine, {}};
    case HKEY_CLASSES_ROOT: return RootPlace{HiveKind::Machine, {u"Software", u"Classes"}};
    default: return std::nullopt;
    }
}

}  // namespace plat::reg
