// The text of backslash paths, Windows paths and registry key paths alike, without
// looking at any drive or file.
#pragma once
#include <string_view>
#include <vector>

namespace plat {

// The names between the backslashes, empty ones left out: "C:\a\\b\" gives "C:", "a", "b".
std::vector<std::string_view> SplitPath(std::string_view path);

// The folder part of a Windows path: up to and including its last backslash or drive
// colon; empty when it has neither.
std::string_view FolderPart(std::string_view path);

}  // namespace plat
