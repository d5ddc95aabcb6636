// Shortcuts (.lnk files) through the shell's own link object, IShellLinkW saved with
// IPersistFile, so that Windows writes every field as it wants them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat::win32 {

// Texts are Windows-1250.
struct ShortcutFields {
    std::string Target;
    std::string Arguments;
    std::string WorkingFolder;
    std::string Description;
};

// Writes the link to a Windows path, replacing any file there; false on failure.
bool SaveShortcut(const ShortcutFields& fields, std::string_view winPath);
// Reads a link back through the same object; nullopt when it cannot be loaded.
std::optional<ShortcutFields> LoadShortcut(std::string_view winPath);

}  // namespace plat::win32
