#include "keyname.h"

#include "platform/registry/text.h"

namespace kxreg {
namespace {

struct Root {
    const char* shortName;
    const char* longName;
    plat::reg::HiveKind kind;
    bool classes;
};

constexpr Root kRoots[] = {
    {"HKCU", "HKEY_CURRENT_USER", plat::reg::HiveKind::User, false},
    {"HKLM", "HKEY_LOCAL_MACHINE", plat::reg::HiveKind::Machine, false},
    {"HKCR", "HKEY_CLASSES_ROOT", plat::reg::HiveKind::Machine, true},
};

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
        KeyName key{r.kind, {}, 0, r.longName, r.longName};
        if (r.classes) key.path = {u"Software", u"Classes"};
        key.rootDepth = key.path.size();
        std::size_t start = slash == std::string::npos ? text.size() : slash + 1;
        while (start < text.size()) {
            std::size_t end = text.find('\\', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) {
                const std::string part = text.substr(start, end - start);
                key.path.push_back(plat::reg::Utf8ToUtf16(part));
                key.display += "\\" + part;
            }
            start = end + 1;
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
