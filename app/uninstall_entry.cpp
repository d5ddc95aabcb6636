/*
 * Writes, reads and deletes the product's entry under the current user's list of installed
 * programs, and compares dotted version strings. WriteUninstallEntry creates the key with its
 * values. InstalledFolder and InstalledVersion read back the location and version values by the
 * same names, and RemoveUninstallEntry deletes the whole key. Each function opens its own registry
 * object.
 */
#include "app/uninstall_entry.h"

#include <ctime>

#include "app/folder_text.h"
#include "app/texts.h"
#include "platform/registry.h"

namespace app {

namespace {

constexpr const char* LocationValue = "InstallLocation";
constexpr const char* VersionValue = "DisplayVersion";

// The local date as the list of installed programs keeps it: "YYYYMMDD".
std::string TodayAsDigits() {
    const std::time_t now = std::time(nullptr);
    char text[16] = "";
    // If localtime fails, the buffer stays empty and an empty string is stored. Eight digits plus
    // the terminator fit in 16 bytes.
    if (const std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, "%Y%m%d", local);
    return text;
}

}  // namespace

std::string UninstallEntryKey() { return std::string(UninstallListKey) + "\\" + UninstallEntryId; }

void WriteUninstallEntry(const UninstallEntry& entry) {
    // The path is quoted so that a folder containing spaces stays one command.
    const std::string uninstaller = "\"" + entry.Folder + text::UninstallProgram + "\"";
    plat::TRegistry reg;
    if (!reg.OpenKey(UninstallEntryKey(), true))
        throw plat::ERegistryException("Failed to create key " + UninstallEntryKey());
    reg.WriteString("DisplayName", text::ProductTitle);
    reg.WriteString(VersionValue, text::ProductVersion);
    reg.WriteString("Publisher", text::Publisher);
    reg.WriteString(LocationValue, ShownFolder(entry.Folder));
    reg.WriteString("DisplayIcon", entry.Folder + text::ProgramFile + ",0");
    reg.WriteString("UninstallString", uninstaller);
    reg.WriteString("QuietUninstallString", uninstaller + " /S");
    // Rounded up to whole kilobytes: 1 byte gives 1, 1024 gives 1 and 1025 gives 2.
    reg.WriteInteger("EstimatedSize", static_cast<std::int32_t>((entry.InstalledBytes + 1023) / 1024));
    reg.WriteInteger("NoModify", 1);
    reg.WriteInteger("NoRepair", 1);
    // What deployment tools read to tell whether a machine is up to date.
    reg.WriteString("InstallDate", TodayAsDigits());
    reg.WriteString("URLInfoAbout", text::HomePage);
    const std::string version = text::ProductVersion;
    const std::size_t dot = version.find('.');
    // With "2.5" the values are 2 and 5, and without a dot the minor value is 0. std::stoi reads
    // only the leading number, so "5.1" gives 5, and it throws when a part does not start with a
    // number.
    reg.WriteInteger("VersionMajor", std::stoi(version.substr(0, dot)));
    reg.WriteInteger("VersionMinor", dot == std::string::npos ? 0 : std::stoi(version.substr(dot + 1)));
    reg.CloseKey();  // here, so that a failed save is reported
}

std::optional<std::string> InstalledFolder() {
    plat::TRegistry reg;
    if (!reg.OpenKeyReadOnly(UninstallEntryKey())) return std::nullopt;
    // A value of another type, or an empty string, counts as no entry.
    if (reg.GetDataType(LocationValue) != plat::rdString) return std::nullopt;
    std::string folder = reg.ReadString(LocationValue);
    if (folder.empty()) return std::nullopt;
    // A closing backslash is added so callers can append file names. For example, "C:\K" becomes
    // "C:\K\".
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

std::optional<std::string> InstalledVersion() {
    plat::TRegistry reg;
    if (!reg.OpenKeyReadOnly(UninstallEntryKey())) return std::nullopt;
    if (reg.GetDataType(VersionValue) != plat::rdString) return std::nullopt;
    return reg.ReadString(VersionValue);
}

bool IsLaterVersion(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        unsigned long x = 0, y = 0;
        // Non-digits inside a field are ignored, and a field that has run out counts as 0. So
        // "2.5" against "2.5.0" is not later, while "2.10" against "2.9" is later because 10 > 9.
        for (; i < a.size() && a[i] != '.'; ++i) x = a[i] >= '0' && a[i] <= '9' ? x * 10 + (a[i] - '0') : x;
        for (; j < b.size() && b[j] != '.'; ++j) y = b[j] >= '0' && b[j] <= '9' ? y * 10 + (b[j] - '0') : y;
        if (x != y) return x > y;
        // This steps past the dots. An index past the end is harmless, because the loop and the
        // inner loops test it against size.
        ++i, ++j;
    }
    return false;
}

void RemoveUninstallEntry() {
    plat::TRegistry reg;
    // An absent entry is not an error, so a repeated uninstall does not fail on this step.
    if (!reg.KeyExists(UninstallEntryKey())) return;
    reg.DeleteKey(UninstallEntryKey());
    reg.CloseKey();
}

}  // namespace app
