/*
 * Finds which keys along a registry path do not exist yet, and deletes a key only when it has
 * neither values nor subkeys. Each function opens its own registry object on the given root.
 */
#include "app/registry_keys.h"

namespace app {

std::vector<std::string> MissingKeys(plat::RegistryRoot root, const std::string& path) {
    plat::TRegistry reg;
    reg.SetRootKey(root);
    std::vector<std::string> missing;
    std::string key;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            if (!key.empty()) key += '\\';
            key += path.substr(start, end - start);
            // Once one key is missing, every deeper key is counted missing without a lookup. Empty
            // components, from doubled or trailing backslashes, are skipped.
            if (!missing.empty() || !reg.KeyExists(key)) missing.push_back(key);
        }
        start = end + 1;
    }
    return missing;
}

bool RemoveKeyIfEmpty(plat::RegistryRoot root, const std::string& path) {
    plat::TRegistry reg;
    reg.SetRootKey(root);
    // A key that cannot be opened counts as already gone.
    if (!reg.OpenKey(path, false)) return true;
    const bool empty = reg.GetValueNames().empty() && !reg.HasSubKeys();
    reg.CloseKey();
    if (!empty) return false;
    reg.DeleteKey(path);
    reg.CloseKey();
    // The answer comes from checking after deletion, not from DeleteKey.
    return !reg.KeyExists(path);
}

}  // namespace app
