// The Wine-prefix host has no shell-link object of its own: links are written as files.
#include "platform/shell_link.h"

namespace plat {

bool HasSystemShortcuts() { return false; }

void PrepareShortcuts() {}

bool SaveShortcut(const ShortcutFields&, std::string_view) { return false; }

std::optional<ShortcutFields> LoadShortcut(std::string_view) { return std::nullopt; }

}  // namespace plat
