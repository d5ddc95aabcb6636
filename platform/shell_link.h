// Shortcuts (.lnk files) through the system's own shell-link object, where the host has
// one (on Windows: IShellLinkW saved with IPersistFile, so that Windows writes every
// field as it wants them). A host without one answers false, and the caller writes the
// file itself.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Texts are Windows-1250.
struct ShortcutFields {
    std::string Target;
    std::string Arguments;
    std::string WorkingFolder;
    std::string Description;
};

// True when the host has the object (SaveShortcut and LoadShortcut work).
bool HasSystemShortcuts();
// Starts in the background what the object will need, so that the first link does not
// wait for it: under Wine the user's desktop, which takes a second to come up when no
// window has been opened yet. Returns at once; nothing to do where there is no object.
void PrepareShortcuts();
// Writes the link to a Windows path, replacing any file there; false on failure.
bool SaveShortcut(const ShortcutFields& fields, std::string_view winPath);
// Reads a link back through the same object; nullopt when it cannot be loaded.
std::optional<ShortcutFields> LoadShortcut(std::string_view winPath);

}  // namespace plat
