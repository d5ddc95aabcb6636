// Windows wildcard matching of a file name (both already case-folded).
#pragma once
#include <string_view>

namespace plat {

// "*" matches any run of characters, "?" one character (or none at the end of the name).
// As on Windows, "*.*" matches every name, a trailing ".*" also matches a name without
// an extension ("readme.*" matches "readme"), and a trailing "." matches only names
// without a dot ("*." lists the names that have no extension).
bool MatchWildcard(std::wstring_view pattern, std::wstring_view name);

}  // namespace plat
