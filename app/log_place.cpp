#include "app/log_place.h"

#include <vector>

#include "app/action_log.h"
#include "platform/environment.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace app {

namespace {

// The user's temporary folder: where TEMP or TMP says, else the one Windows makes in the
// profile, else the Windows folder's, else the current folder; the first that is there.
std::optional<std::string> TemporaryFolder() {
    std::vector<std::optional<std::string>> candidates = {plat::EnvironmentVariable("TEMP"),
                                                          plat::EnvironmentVariable("TMP")};
    if (const auto profile = plat::EnvironmentVariable("USERPROFILE"))
        candidates.push_back(*profile + "\\AppData\\Local\\Temp");
    if (const auto windows = plat::EnvironmentVariable("SystemRoot")) candidates.push_back(*windows + "\\Temp");
    candidates.push_back(plat::GetCurrentDir());
    for (const std::optional<std::string>& folder : candidates)
        if (folder && !folder->empty() && plat::FolderExists(*folder)) return folder;
    return std::nullopt;
}

// The log's host path; nullopt when there is no such place.
std::optional<std::string> LogFilePath(const std::string& requested, std::string_view program) {
    if (requested.empty()) {
        const std::optional<std::string> temp = TemporaryFolder();
        if (!temp) return std::nullopt;
        return plat::ToHostPath(*temp + (temp->back() == '\\' ? "" : "\\") + DefaultLogName(program));
    }
    if (requested.front() == '/') return requested;
    const std::optional<std::string> win = plat::Utf8ToCp1250(requested);
    return win ? plat::ToHostPath(*win) : std::nullopt;
}

}  // namespace

std::string OpenLogAt(ActionLog& log, const std::string& requested, std::string_view program) {
    const std::optional<std::string> path = LogFilePath(requested, program);
    if (!path)
        return (requested.empty() ? std::string("the user's temporary folder") : requested) + ": no such place on this machine";
    const std::string reason = log.Open(*path);
    return reason.empty() ? reason : *path + ": " + reason;
}

}  // namespace app
