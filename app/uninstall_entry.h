// The product's entry in the system's list of installed programs: a key below the
// current user's Uninstall key (a per-user install needs no rights), whose
// UninstallString starts the installed Uninstall.exe.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Below HKEY_CURRENT_USER.
inline constexpr const char* UninstallListKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* UninstallEntryId = "Kodrix2.5";
std::string UninstallEntryKey();

struct UninstallEntry {
    std::string Folder;  // the install folder, ending with "\"
    std::uint64_t InstalledBytes = 0;
};

// Writes the entry's values. Raises plat::ERegistryException.
void WriteUninstallEntry(const UninstallEntry& entry);
// The install folder that the entry names (ending with "\"), when there is an entry.
std::optional<std::string> InstalledFolder();
// The version that the entry names ("2.5"), when there is an entry.
std::optional<std::string> InstalledVersion();
// True when version a is later than b, comparing the numbers between dots.
bool IsLaterVersion(const std::string& a, const std::string& b);
// Removes the entry with its values; raises plat::ERegistryException.
void RemoveUninstallEntry();

}  // namespace app
