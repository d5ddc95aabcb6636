// The editor's configuration: search the fixed and network drives for the tools, then
// write the 86 values under the current user's key.
#include "app/config_defaults.h"
#include "app/mglowny.h"
#include "app/texts.h"
#include "platform/drives.h"
#include "platform/registry.h"

namespace app {

void TForm1::ShowProgress(const std::string& folder) {
    CurrentItem = folder;
    Label5.Text = folder;
    Repaint(Label5);
}

void TForm1::SzukajPRG(const std::string& folder) {
    SearchTools(folder, {.Server = true}, Tools, [this](const std::string& f) { ShowProgress(f); });
}

void TForm1::SzukajDOD(const std::string& folder) {
    SearchTools(folder, {.Desktop = true}, Tools, [this](const std::string& f) { ShowProgress(f); });
}

void TForm1::Rejestracja() {
    Tools = {};
    SetStatus(text::Searching);
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        const unsigned type = plat::GetDriveTypeA(root);
        if (type != plat::DriveFixed && type != plat::DriveRemote) continue;
        // One walk serves both tables: it records what SzukajPRG and then SzukajDOD would.
        SearchTools(root, {.Server = true, .Desktop = true}, Tools,
                    [this](const std::string& f) { ShowProgress(f); });
    }
    SetStatus(text::Configuring);

    plat::TRegistry reg;
    bool opened = false;
    try {
        opened = reg.OpenKey(text::ConfigKey, true);
    } catch (const plat::ERegistryException&) {
    }
    if (!opened) return;  // quietly: the editor starts with its own defaults
    for (const ConfigValue& value : ConfigValues(Tools)) {
        if (value.Kind == ValueKind::Text)
            reg.WriteString(value.Name, value.Text);
        else
            reg.WriteInteger(value.Name, value.Number);
    }
    reg.CloseKey();
}

}  // namespace app
