// Names that Windows compares without regard to case: paths and class names, in
// Windows-1250 (A to Z and the code page's accented letters, Polish ones among them).
#pragma once
#include <string>
#include <string_view>

namespace app {

std::string FoldCase(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);
// True when text begins with prefix, compared without regard to case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace app
