// Windows wildcard matching of a file name (both already case-folded).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// "*" matches any run of characters, "?" one character (or none at the end of the name).
// As on Windows, "*.*" matches every name, a trailing ".*" also matches a name without
// an extension ("readme.*" matches "readme"), and a trailing "." matches only names
// without a dot ("*." lists the names that have no extension).
bool MatchWildcard(std::wstring_view pattern, std::wstring_view name);

// A search pattern ("C:\dir\*.txt", "*.*", "C:*") as the full path of its folder and
// its name part. The name part is a pattern and keeps its dots ("*." means "no
// extension"); only the folder part is a path. Nullopt for an empty name part or a
// folder that is no valid path.
struct SearchPattern {
    std::string folder;  // full Windows path
    std::string name;
};
std::optional<SearchPattern> SplitSearchPattern(std::string_view pattern);

}  // namespace plat
