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
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        const unsigned type = plat::GetDriveTypeA(root);
        if (type != plat::DriveFixed && type != plat::DriveRemote) continue;
        // One walk serves both tables: it records what a walk for the server tools and
        // then one for the desktop programs would.
        SearchTools(root, {.Server = true, .Desktop = true}, tools_,
                    [this](const std::string& folder) { FolderEntered(folder); });
    }
    SetStatus(text::Configuring);

    plat::TRegistry reg;
    bool opened = false;
    try {
        opened = reg.OpenKey(text::ConfigKey, true);
    } catch (const plat::ERegistryException&) {
    }
    if (!opened) return;  // quietly: the editor starts with its own defaults
    for (const ConfigValue& value : ConfigValues(tools_)) {
        if (value.Kind == ValueKind::Text)
            reg.WriteString(value.Name, value.Text);
        else
            reg.WriteInteger(value.Name, value.Number);
    }
    reg.CloseKey();
}

}  // namespace app
