#include "components/shell_folders.h"

#include "components/shortcuts.h"
#include "platform/environment.h"
#include "platform/pathtext.h"
#include "platform/registry.h"
#include "platform/winpath.h"

#include <optional>
#include <string_view>

namespace components {
namespace {

struct StoredFolder {
    std::string text;
    bool expandable = false;
};

// The text of a value of the section below the Explorer key; nullopt when the key or the
// value is absent, not text, or empty.
std::optional<StoredFolder> ReadFolderValue(const char* section, const std::string& valueName) {
    plat::TRegistry reg;
    if (!reg.OpenKeyReadOnly("\\" + std::string(ExplorerKey) + "\\" + section)) return std::nullopt;
    const plat::TRegDataType type = reg.GetDataType(valueName);
    if (type != plat::rdString && type != plat::rdExpandString) return std::nullopt;
    std::string text = reg.ReadString(valueName);
    if (text.empty()) return std::nullopt;
    return StoredFolder{std::move(text), type == plat::rdExpandString};
}

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

// A network folder below its share: "\\server\share\name...".
std::optional<std::string> NetworkFolder(std::string_view text) {
    if (text.size() < 2 || text[0] != '\\' || text[1] != '\\') return std::nullopt;
    const std::vector<std::string_view> names = plat::SplitPath(text);
    if (names.size() < 3) return std::nullopt;
    for (std::string_view name : names)
        if (IsDotName(name)) return std::nullopt;
    std::string folder(text);
    while (folder.back() == '\\') folder.pop_back();
    return folder;
}

// The full path of a folder below a drive's root or a network share; nullopt for a
// root itself and for relative forms, which would depend on the current directory.
std::optional<std::string> FolderBelowRoot(std::string_view text) {
    if (std::optional<std::string> network = NetworkFolder(text)) return network;
    const bool driveAbsolute = text.size() > 3 && text[1] == ':' && text[2] == '\\' && plat::DriveIndex(text[0]) >= 0;
    if (!driveAbsolute) return std::nullopt;
    std::optional<std::string> full = plat::FullWindowsPath(text);
    if (!full || plat::SplitPath(*full).size() < 2) return std::nullopt;
    while (full->back() == '\\') full->pop_back();
    return full;
}

ShellFolder FromValue(const char* section, const StoredFolder& stored) {
    const std::string given = std::string(section) + " gives \"" + stored.text + "\"";
    std::optional<std::string> text = stored.expandable ? plat::ExpandEnvironmentText(stored.text) : stored.text;
    if (!text) return {"", given + ", which names an environment variable that is not set"};
    std::optional<std::string> folder = FolderBelowRoot(*text);
    if (!folder) {
        const std::string shown = *text == stored.text ? given : given + " (\"" + *text + "\")";
        return {"", shown + ", which is not a folder below a drive's root"};
    }
    return {std::move(*folder), ""};
}

}  // namespace

ShellFolder FindShellFolder(const std::string& valueName) {
    try {
        for (const char* section : {ShellFoldersSection, UserShellFoldersSection})
            if (const std::optional<StoredFolder> stored = ReadFolderValue(section, valueName))
                return FromValue(section, *stored);
    } catch (const plat::ERegistryException& e) {
        return {"", e.what()};
    }
    return {"", std::string("named neither in ") + ShellFoldersSection + " nor in " + UserShellFoldersSection};
}

}  // namespace components
