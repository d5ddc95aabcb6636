#include "app/extract_failure.h"

#include "app/texts.h"

namespace app {

std::string FillFields(std::string_view pattern, const std::vector<std::string_view>& values) {
    std::string message;
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool field = pattern[i] == '%' && i + 1 < pattern.size() &&
                           (pattern[i + 1] == 's' || pattern[i + 1] == 'd') && value != values.end();
        if (field) {
            message += *value++;
            ++i;
        } else {
            message += pattern[i];
        }
    }
    return message;
}

std::string ExtractFailureMessage(const std::vector<ziparchive::FailedEntry>& failed) {
    const ziparchive::FailedEntry& first = failed.front();
    const std::string count = std::to_string(failed.size());
    if (first.DirectoryDamaged) return FillFields(text::ArchiveDamaged, {count});
    return FillFields(text::ExtractFailed, {first.Name, count});
}

}  // namespace app
