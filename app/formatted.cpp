/*
 * Fills the "%s" places left to right. A place with no argument left stays empty and extra
 * arguments are ignored, so "%s on %s" with {"a"} gives "a on ".
 */
#include "app/formatted.h"

#include <string_view>

namespace app {

std::string Formatted(const char* format, std::initializer_list<std::string> arguments) {
    std::string text;
    auto argument = arguments.begin();
    for (std::string_view rest = format; !rest.empty();) {
        const std::size_t place = rest.find("%s");
        text += rest.substr(0, place);
        // Without a further place, the rest of the format has already been copied.
        if (place == std::string_view::npos) break;
        if (argument != arguments.end()) text += *argument++;
        rest.remove_prefix(place + 2);
    }
    return text;
}

}  // namespace app
