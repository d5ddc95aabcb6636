// The editor's configuration: search the fixed and network drives for the tools, then
// write the 86 values under the current user's key.
#include "app/config_defaults.h"
#include "app/installer.h"
#include "app/texts.h"
#include "platform/drives.h"
#include "platform/events.h"
#include "platform/registry.h"

namespace app {

// The search may take seconds: messages are let through at each folder, so that a stop
// asked for meanwhile (the close box, a signal) takes effect here.
void Installer::FolderEntered(const std::string& folder) {
    currentItem_ = folder;
    observer_.ProgressChanged(folder);
    plat::PumpEvents();
    CheckStop();
}

void Installer::WriteConfiguration() {
    tools_ = {};
    SetStatus(text::Searching);
    std::vector<std::string> roots;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        std::string root = std::string(1, letter) + ":\\";
        const unsigned type = plat::GetDriveTypeA(root);
        if (type == plat::DriveFixed || type == plat::DriveRemote) roots.push_back(std::move(root));
    }
    // The search's share of the progress, drive by drive: how many folders a drive
    // holds is not known before it is walked.
    const int first = stepPermille_, last = InstallProgress::SearchedPermille;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        std::uint64_t folders = 0;
        // One walk serves both tables: it records what a walk for the server tools and
        // then one for the desktop programs would.
        SearchTools(roots[i], {.Server = true, .Desktop = true}, tools_, [&](const std::string& folder) {
            ++folders;
            FolderEntered(folder);
        });
        SetStep(first + static_cast<int>((last - first) * (i + 1) / roots.size()));
        Note("search: " + roots[i] + ", " + std::to_string(folders) + " folders");
        observer_.DriveSearched(roots[i], folders);
    }
    SetStep(last);
    SetStatus(text::Configuring);

    plat::TRegistry reg;
    bool opened = false;
    try {
        opened = reg.OpenKey(text::ConfigKey, true);
    } catch (const plat::ERegistryException&) {
    }
    const std::string where = std::string("registry: HKEY_CURRENT_USER\\") + text::ConfigKey;  // ends with "\\"
    if (!opened) {
        NoteCp1250(where + " cannot be opened; left alone");
        return;  // quietly: the editor starts with its own defaults
    }
    for (const ConfigValue& value : ConfigValues(tools_)) {
        if (value.Kind == ValueKind::Text) {
            reg.WriteString(value.Name, value.Text);
            NoteCp1250(where + value.Name + " = \"" + value.Text + "\"");
        } else {
            reg.WriteInteger(value.Name, value.Number);
            NoteCp1250(where + value.Name + " = " + std::to_string(value.Number));
        }
    }
    reg.CloseKey();
}

}  // namespace app
