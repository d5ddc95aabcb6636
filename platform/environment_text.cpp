/*
 * Expands %NAME% references by finding pairs of percent signs and asking a lookup for each name
 * between them. ExpandEnvironmentText supplies the environment as that lookup.
 */
#include "platform/environment.h"

namespace plat {

std::optional<std::string> ExpandVariables(std::string_view text, const VariableLookup& lookup) {
    std::string expanded;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('%', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
        // An unpaired "%" stops the scan; the rest, that percent included, is appended unchanged
        // below.
        if (close == std::string_view::npos) break;
        expanded += text.substr(at, open - at);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // "%%" encloses an empty name and is kept as it is.
        if (name.empty()) {
            expanded += "%%";
        } else if (const std::optional<std::string> value = lookup(name)) {
            expanded += *value;
        } else {
            // One unset name fails the whole expansion.
            return std::nullopt;
        }
        at = close + 1;
    }
    expanded += text.substr(at);
    return expanded;
}

std::optional<std::string> ExpandEnvironmentText(std::string_view text) {
    return ExpandVariables(text, [](std::string_view name) { return EnvironmentVariable(name); });
}

}  // namespace plat
