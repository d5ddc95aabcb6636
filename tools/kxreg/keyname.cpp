/*
 * Turns reg-style key names into a hive kind and a key path inside that hive's file. The root word
 * is matched against the three roots in short or long form, ignoring case, and its place gives the
 * path's first parts; the words after the first backslash follow. display always starts with the
 * long root name, and Child extends both path and display by one subkey.
 */
#include "keyname.h"

#include "platform/pathtext.h"
#include "platform/wine/registry/roots.h"
#include "platform/wine/registry/text.h"

namespace kxreg {
namespace {

struct Root {
    const char* shortName;
    const char* longName;
    plat::RegistryRoot key;
};

constexpr Root kRoots[] = {
    {"HKCU", "HKEY_CURRENT_USER", plat::RegistryRoot::CurrentUser},
    {"HKLM", "HKEY_LOCAL_MACHINE", plat::RegistryRoot::LocalMachine},
    {"HKCR", "HKEY_CLASSES_ROOT", plat::RegistryRoot::ClassesRoot},
};

// Equal only when both have the same length and each pair of characters matches after OR-ing in
// 0x20, which folds ASCII case.
bool SameAscii(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return i == a.size() && !b[i];
}

}  // namespace

std::optional<KeyName> ParseKeyName(const std::string& text) {
    const std::size_t slash = text.find('\\');
    const std::string root = text.substr(0, slash);
    for (const Root& r : kRoots) {
        if (!SameAscii(root, r.shortName) && !SameAscii(root, r.longName)) continue;
        const auto place = plat::reg::PlaceOfRoot(r.key);
        // For example "hkcu\Software\Foo" matches HKCU, path becomes the root's top plus Software
        // and Foo, and display becomes "HKEY_CURRENT_USER\Software\Foo".
        KeyName key{place->kind, place->top, place->top.size(), r.longName, r.longName};
        std::string_view below;
        if (slash != std::string::npos) below = std::string_view(text).substr(slash + 1);
        for (std::string_view part : plat::SplitPath(below)) {
            key.path.push_back(plat::reg::Utf8ToUtf16(part));
            key.display += "\\";
            key.display += part;
        }
        return key;
    }
    return std::nullopt;
}

KeyName Child(const KeyName& key, const std::u16string& name) {
    KeyName child = key;
    child.path.push_back(name);
    child.display += "\\" + plat::reg::Utf16ToUtf8(name);
    return child;
}

}  // namespace kxreg
