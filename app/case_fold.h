// Names that Windows compares without regard to case: paths and class names, in
// Windows-1250 (A to Z and the code page's accented letters, Polish ones among them).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace app {

std::string FoldCase(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);
// True when text begins with prefix, compared without regard to case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// Adds a path (a file, a folder or a registry key) unless one of the same name is there.
void AddUniquePath(std::vector<std::string>& paths, std::string path);
// Parents before their children (by the number of backslashes); the order of paths at
// one depth stays.
std::vector<std::string> OutermostFirst(std::vector<std::string> paths);

}  // namespace app
