/*
 * Turns an extraction's failed entries into the short message that stops the install and a
 * detailed account of why. FillFields fills the message patterns in a single pass.
 */
#include "app/extract_failure.h"

#include "app/texts.h"
#include "platform/host_failure.h"

namespace app {

std::string FillFields(std::string_view pattern, const std::vector<std::string_view>& values) {
    std::string message;
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A field needs a value left, so "%s" or "%d" beyond the values is copied as it stands:
        // "%s of %d" with {"a.txt"} gives "a.txt of %d".
        const bool field = pattern[i] == '%' && i + 1 < pattern.size() &&
                           (pattern[i + 1] == 's' || pattern[i + 1] == 'd') && value != values.end();
        if (field) {
            message += *value++;
            // Skips the field's letter, so the scan goes on after it.
            ++i;
        } else {
            message += pattern[i];
        }
    }
    return message;
}

std::string DescribeFailedEntry(const std::string& targetFolder, const ziparchive::FailedEntry& failed) {
    if (failed.DirectoryDamaged()) return std::string(text::TempArchive) + ": the archive's directory is damaged";
    const std::string path = targetFolder + failed.Name;
    // A path over the reader's limit is reported by its length instead of a reason.
    if (path.size() > ziparchive::MaxPath)
        return path + ": " + std::to_string(path.size()) + " characters, more than the " +
               std::to_string(ziparchive::MaxPath) + " of a Windows path";
    // The entry's own recorded reason wins; otherwise the reason is derived from its result code.
    const bool reasoned = failed.Reason != unzip::FailureReason::None;
    return path + ": " + unzip::DescribeFailure(reasoned ? failed.Reason : unzip::ReasonOf(failed.Result));
}

std::string DescribeExtractFailure(const std::string& targetFolder,
                                   const std::vector<ziparchive::FailedEntry>& failed) {
    // Walks backwards so that the last entry with a host account is the one described.
    for (auto entry = failed.rbegin(); entry != failed.rend(); ++entry)
        if (!entry->Host.Reason.empty()) return plat::Describe(entry->Host);
    return DescribeFailedEntry(targetFolder, failed.front());
}

std::string ExtractFailureMessage(const std::vector<ziparchive::FailedEntry>& failed) {
    const ziparchive::FailedEntry& first = failed.front();
    const std::string count = std::to_string(failed.size());
    // A damaged directory has no entry name, so only the count fills its pattern.
    if (first.DirectoryDamaged()) return FillFields(text::ArchiveDamaged, {count});
    return FillFields(text::ExtractFailed, {first.Name, count});
}

}  // namespace app
