#include "components/shortcuts.h"

#include "components/shelllink.h"
#include "platform/dialogs.h"
#include "platform/registry.h"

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

// Flags in the order in which the copies are written, with their "Shell Folders" values.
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

}  // namespace

void Shortcuts::Create() {
    Written.clear();
    if (FileName.empty() || LinkName.empty()) {
        plat::ShowMessageBox(MissingNameText, MissingNameCaption, plat::MbOk | plat::MbIconError);
        return;
    }

    ShellLink link;
    link.SetArguments(Arguments);
    link.SetPath(FileName);
    link.SetWorkingDirectory(FolderPart(FileName));

    plat::TRegIniFile explorer(ExplorerKey);
    if (!IsLinkSuffix(Extension(LinkName))) LinkName += LinkSuffix;

    for (const FolderFlag& folder : Folders) {
        if (!(this->*folder.flag)) continue;
        const std::string shellFolder = explorer.ReadString(ShellFoldersSection, folder.valueName, "");
        const std::string path = shellFolder + "\\" + LinkName;
        if (link.Save(path)) Written.push_back(path);  // a failed copy does not stop the others
    }
}

}  // namespace components
