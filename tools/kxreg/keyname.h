// Key names as the reg command takes them: a root (HKCU, HKLM, HKCR or the long forms, in
// any case) and a path below it.
#pragma once
#include <optional>
#include <string>

#include "platform/wine/registry/hive.h"
#include "platform/wine/registry/store.h"

namespace kxreg {

struct KeyName {
    plat::reg::HiveKind kind;
    plat::reg::KeyPath path;  // from the top of the file (HKCR is below Software\Classes)
    std::size_t rootDepth;    // how much of path is the root itself
    std::string rootName;     // long form, e.g. HKEY_CURRENT_USER
    std::string display;      // rootName + "\" + the path as given (no trailing backslash)
};

// Nullopt when the root is not one of the three.
std::optional<KeyName> ParseKeyName(const std::string& text);
// The display name of a subkey of key.
KeyName Child(const KeyName& key, const std::u16string& name);

}  // namespace kxreg
