#include "components/shortcuts.h"

#include "components/shell_folders.h"
#include "components/shelllink.h"
#include "platform/dialogs.h"
#include "platform/host_failure.h"
#include "platform/winpath.h"

#include <array>
#include <string_view>

namespace components {
namespace {

constexpr std::string_view LinkSuffix = ".lnk";

// Caption and text in Windows-1250 ("Błąd", "Należy", "którego", "skrótu"); the caption
// keeps the component's historical name.
constexpr const char* MissingNameCaption = "TLink - B\xB3\xB9" "d";
constexpr const char* MissingNameText =
    "Nale\xBFy wpisa\xE6 nazw\xEA programu do kt\xF3rego ma odnosi\xE6 si\xEA skr\xF3t,\r"
    "lub nie wpisano nazwy skr\xF3tu.";

constexpr const char* MissingNameReason = "no program or shortcut name";
constexpr const char* UnsavedReason = "the shortcut could not be written";

// Flags in the order in which the copies are written, with their shell folders' values.
struct FolderFlag {
    bool Shortcuts::*flag;
    const char* valueName;
};
constexpr std::array<FolderFlag, 6> Folders = {{
    {&Shortcuts::Desktop, "Desktop"},
    {&Shortcuts::SendTo, "SendTo"},
    {&Shortcuts::Programs, "Programs"},
    {&Shortcuts::StartMenu, "Start Menu"},
    {&Shortcuts::StartUp, "Startup"},
    {&Shortcuts::Favorites, "Favorites"},
}};

// Text up to and including the last backslash or colon; empty when there is neither.
std::string FolderPart(const std::string& path) {
    const auto end = path.find_last_of("\\:");
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

// Extension: from the last dot, unless a backslash or colon follows it.
std::string Extension(const std::string& name) {
    const auto dot = name.find_last_of(".\\:");
    return dot != std::string::npos && name[dot] == '.' ? name.substr(dot) : std::string();
}

bool IsLinkSuffix(const std::string& extension) {
    if (extension.size() != LinkSuffix.size()) return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        char c = extension[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != LinkSuffix[i]) return false;
    }
    return true;
}

// The link's file name as Create leaves it in LinkName.
std::string WithLinkSuffix(const std::string& name) {
    return IsLinkSuffix(Extension(name)) ? name : name + std::string(LinkSuffix);
}

// Why the last save failed, as the host noted it; the path too when the host names
// another one (a folder on the way).
std::string SaveFailureReason(const std::string& path) {
    const plat::HostFailure& host = plat::LastHostFailure();
    if (host.Reason.empty()) return UnsavedReason;
    return host.Path == plat::FullWindowsPath(path).value_or(path) ? host.Reason : plat::DescribeHostFailure();
}

}  // namespace

std::vector<PlannedShortcut> Shortcuts::Plan() const {
    const bool named = !FileName.empty() && !LinkName.empty();
    const std::string linkName = WithLinkSuffix(LinkName);
    std::vector<PlannedShortcut> plan;
    for (const FolderFlag& folder : Folders) {
        if (!(this->*folder.flag)) continue;
        if (!named) {
            plan.push_back({folder.valueName, "", MissingNameReason});
            continue;
        }
        ShellFolder found = FindShellFolder(folder.valueName);
        if (found.Path.empty())
            plan.push_back({folder.valueName, "", std::move(found.Error)});
        else
            plan.push_back({folder.valueName, found.Path + "\\" + linkName, ""});
    }
    return plan;
}

void Shortcuts::Create() {
    Written.clear();
    Failed.clear();
    const std::vector<PlannedShortcut> plan = Plan();
    if (FileName.empty() || LinkName.empty()) {
        plat::ShowMessageBox(MissingNameText, MissingNameCaption, plat::MbOk | plat::MbIconError);
        for (const PlannedShortcut& place : plan) Failed.push_back({place.Folder, place.Error});
        return;
    }

    ShellLink link;
    link.SetArguments(Arguments);
    link.SetPath(FileName);
    link.SetWorkingDirectory(FolderPart(FileName));
    LinkName = WithLinkSuffix(LinkName);

    for (const PlannedShortcut& place : plan) {  // a failed copy does not stop the others
        if (place.Path.empty()) {
            Failed.push_back({place.Folder, place.Error});
            continue;
        }
        plat::ClearHostFailure();
        if (link.Save(place.Path))
            Written.push_back(place.Path);
        else
            Failed.push_back({place.Path, SaveFailureReason(place.Path)});
    }
}

}  // namespace components
