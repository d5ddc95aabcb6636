// RegistrySections: a registry-section object (TRegIniFile) under any root key, not only
// HKEY_CURRENT_USER.
#pragma once
#include "platform/registry.h"

#include <string>

namespace components {

class RegistrySections : public plat::TRegIniFile {
public:
    // Opens keyPath under root, creating it when absent; a leading backslash makes the
    // path absolute from the root. The key is closed when the object is freed.
    RegistrySections(const std::string& keyPath, plat::RegistryRoot root);
};

}  // namespace components
