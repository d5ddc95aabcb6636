/*
 * Splits a record line at every tab; n tabs give n+1 fields, and empty fields are kept.
 */
#include "app/tab_fields.h"

namespace app {

std::vector<std::string_view> TabFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // When no tab is left, npos minus start stays huge, so substr takes the rest.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace app
