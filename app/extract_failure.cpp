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

const char* EntryFailureReason(int result) {
    switch (result) {
    case unzip::ExtractCrcMismatch: return "CRC-32 does not match";
    case unzip::ExtractReadFailed: return "the archive ends inside the entry";
    case unzip::ExtractUnsupported: return "compression method not supported";
    case unzip::ExtractEncrypted: return "encrypted";
    case unzip::ExtractWriteFailed: return "it cannot be written";
    case ziparchive::UndecodableNameResult:
        return "a UTF-8 name that is malformed or has characters outside Windows-1250";
    default: return "damaged data";
    }
}

std::string DescribeFailedEntry(const std::string& targetFolder, const ziparchive::FailedEntry& failed) {
    if (failed.DirectoryDamaged) return std::string(text::TempArchive) + ": the archive's directory is damaged";
    const std::string path = targetFolder + failed.Name;
    if (path.size() > ziparchive::MaxPath)
        return path + ": " + std::to_string(path.size()) + " characters, more than the " +
               std::to_string(ziparchive::MaxPath) + " of a Windows path";
    return path + ": " + EntryFailureReason(failed.Result);
}

std::string ExtractFailureMessage(const std::vector<ziparchive::FailedEntry>& failed) {
    const ziparchive::FailedEntry& first = failed.front();
    const std::string count = std::to_string(failed.size());
    if (first.DirectoryDamaged) return FillFields(text::ArchiveDamaged, {count});
    return FillFields(text::ExtractFailed, {first.Name, count});
}

}  // namespace app
