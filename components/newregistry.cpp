/*
 * Sets the root key, then opens keyPath under it, keeping the path as the file name.
 */
#include "components/newregistry.h"

namespace components {

TNewRegistry::TNewRegistry(const std::string& keyPath, plat::HKEY root) {
    fileName_ = keyPath;
    SetRootKey(root);
    OpenKey(keyPath, true);
}

}  // namespace components
