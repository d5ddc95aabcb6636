/*
 * Records keyPath as the file name and sets root before OpenKey, which opens the path under that
 * root.
 */
#include "components/registry_sections.h"

namespace components {

RegistrySections::RegistrySections(const std::string& keyPath, plat::RegistryRoot root) {
    fileName_ = keyPath;
    SetRootKey(root);
    OpenKey(keyPath, true);
}

}  // namespace components
