// The user's environment on the Wine-prefix host, as Wine builds it for the programs it
// starts: the variables of the prefix's registry, the user's own before the machine's,
// values of type REG_EXPAND_SZ expanded, and the two that Wine takes from the Windows
// folder itself.
#include "platform/environment.h"

#include "platform/below_root.h"
#include "platform/registry.h"
#include "platform/sysinfo.h"

namespace plat {

namespace {

struct EnvironmentKey {
    RegistryRoot root;
    const char* path;
};
// A name is looked up in this order: the first key that has it wins.
constexpr EnvironmentKey EnvironmentKeys[] = {
    {RegistryRoot::CurrentUser, "\\Volatile Environment"},
    {RegistryRoot::CurrentUser, "\\Environment"},
    {RegistryRoot::LocalMachine, "\\System\\CurrentControlSet\\Control\\Session Manager\\Environment"},
};

// Variables that name each other deeper than this are taken for a loop.
constexpr int MaxNesting = 8;

struct StoredText {
    std::string text;
    bool expandable = false;
};

// Nullopt when the key or the value is absent or not text, or the registry cannot be
// read (a missing variable is what a program would see then).
std::optional<StoredText> ReadStored(const EnvironmentKey& key, std::string_view name) {
    try {
        TRegistry reg;
        reg.SetRootKey(key.root);
        if (!reg.OpenKeyReadOnly(key.path)) return std::nullopt;
        const std::string valueName(name);
        const TRegDataType type = reg.GetDataType(valueName);
        if (type != rdString && type != rdExpandString) return std::nullopt;
        return StoredText{reg.ReadString(valueName), type == rdExpandString};
    } catch (const ERegistryException&) {
        return std::nullopt;
    }
}

std::optional<std::string> SystemVariable(std::string_view name) {
    const bool root = SameIgnoringCase(name, "SystemRoot");
    if (!root && !SameIgnoringCase(name, "SystemDrive")) return std::nullopt;
    const std::string windows = GetWindowsDirectoryA();
    if (windows.size() < 2) return std::nullopt;
    return root ? windows : windows.substr(0, 2);
}

std::optional<std::string> Variable(std::string_view name, int depth) {
    if (depth > MaxNesting) return std::nullopt;
    if (std::optional<std::string> system = SystemVariable(name)) return system;
    for (const EnvironmentKey& key : EnvironmentKeys) {
        std::optional<StoredText> stored = ReadStored(key, name);
        if (!stored) continue;
        if (!stored->expandable) return std::move(stored->text);
        return ExpandVariables(stored->text, [depth](std::string_view inner) { return Variable(inner, depth + 1); });
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> EnvironmentVariable(std::string_view name) { return Variable(name, 0); }

}  // namespace plat
