// The installer's own record files keep one item per line, its fields between tabs.
#pragma once
#include <string_view>
#include <vector>

namespace app {

// The line's fields between tabs (one field when it has no tab).
std::vector<std::string_view> TabFields(std::string_view line);

}  // namespace app
