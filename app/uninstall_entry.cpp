#include "app/uninstall_entry.h"

#include "app/texts.h"
#include "platform/registry.h"

namespace app {

namespace {

constexpr const char* LocationValue = "InstallLocation";

// "C:\Kodrix\" as the list shows folders: without the closing backslash, but a root's.
std::string WithoutClosingBackslash(std::string folder) {
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

}  // namespace

std::string UninstallEntryKey() { return std::string(UninstallListKey) + "\\" + UninstallEntryId; }

void WriteUninstallEntry(const UninstallEntry& entry) {
    const std::string uninstaller = "\"" + entry.Folder + text::UninstallProgram + "\"";
    plat::TRegistry reg;
    if (!reg.OpenKey(UninstallEntryKey(), true))
        throw plat::ERegistryException("Failed to create key " + UninstallEntryKey());
    reg.WriteString("DisplayName", text::ProductTitle);
    reg.WriteString("DisplayVersion", text::ProductVersion);
    reg.WriteString("Publisher", text::Publisher);
    reg.WriteString(LocationValue, WithoutClosingBackslash(entry.Folder));
    reg.WriteString("DisplayIcon", entry.Folder + text::ProgramFile + ",0");
    reg.WriteString("UninstallString", uninstaller);
    reg.WriteString("QuietUninstallString", uninstaller + " /S");
    reg.WriteInteger("EstimatedSize", static_cast<std::int32_t>((entry.InstalledBytes + 1023) / 1024));
    reg.WriteInteger("NoModify", 1);
    reg.WriteInteger("NoRepair", 1);
    reg.CloseKey();  // here, so that a failed save is reported
}

std::optional<std::string> InstalledFolder() {
    plat::TRegistry reg;
    if (!reg.OpenKeyReadOnly(UninstallEntryKey())) return std::nullopt;
    if (reg.GetDataType(LocationValue) != plat::rdString) return std::nullopt;
    std::string folder = reg.ReadString(LocationValue);
    if (folder.empty()) return std::nullopt;
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

void RemoveUninstallEntry() {
    plat::TRegistry reg;
    if (!reg.KeyExists(UninstallEntryKey())) return;
    reg.DeleteKey(UninstallEntryKey());
    reg.CloseKey();
}

}  // namespace app
