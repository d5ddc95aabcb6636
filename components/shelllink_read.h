// Reading a shell link (".lnk") back to the program it starts, so that the uninstaller
// removes only the shortcuts that lead to what it installed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace components {

// The target's full Windows path (Windows-1250) from the file's link information: the
// local base path joined with the common path suffix, the UTF-16 forms where the file has
// them. Nullopt for anything that is not a well-formed link with a local target; any
// bytes at all are safe to pass.
std::optional<std::string> DecodeShellLinkTarget(const std::vector<std::uint8_t>& bytes);

// The target of the link at a Windows path, read through the system's link object where
// the host has one, else from the file's bytes. Nullopt when the file is missing,
// unreadable, too large to be a link, or not a link to a local target.
std::optional<std::string> ReadShortcutTarget(std::string_view winPath);

}  // namespace components
