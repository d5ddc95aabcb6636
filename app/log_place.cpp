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

}  // namespace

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

}  // namespace app
