/*
 * Splits backslash paths into names and cuts off their folder part, returning views into the
 * caller's text, which must outlive them.
 */
#include "platform/pathtext.h"

#include <algorithm>

namespace plat {

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('\\'), path.size());
        if (end > 0) names.push_back(path.substr(0, end));
        // Drops the backslash along with the name; after the last name nothing is left.
        path.remove_prefix(end < path.size() ? end + 1 : end);
    }
    return names;
}

std::string_view FolderPart(std::string_view path) {
    const std::size_t end = path.find_last_of("\\:");
    return end == std::string_view::npos ? std::string_view() : path.substr(0, end + 1);
}

}  // namespace plat
