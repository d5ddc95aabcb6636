// The few registry operations that each backend provides; TRegistry and TRegIniFile are
// written once over them (registry.cpp). A key is named by its root and its names below the
// root, in Windows-1250. None of them saves anything: SaveChanges does, where a backend
// keeps changes in the process until then.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace plat::regkeys {

struct KeyName {
    RegistryRoot root = RegistryRoot::CurrentUser;
    std::vector<std::string> parts;
};

// What Open found or made.
enum class Opened { Failed, Existing, Created };

// True for the three roots that the classes know.
bool IsKnownRoot(RegistryRoot root);
// Whether two key names are the same key, by the registry's rule for letter case.
bool SameKeyName(std::string_view a, std::string_view b);

// Opens the key for reading, or with create for reading and writing, making it and its
// missing parents. Existing when it was there, Created when it was made.
Opened Open(const KeyName& key, bool create);
bool Exists(const KeyName& key);
// Deletes the key with all its subkeys; false when it is absent or cannot go (a root).
bool Delete(const KeyName& key);
// Copies the values and subkeys of from into to (made when absent); false when that fails.
bool Copy(const KeyName& from, const KeyName& to);

// Values; the empty name is the default value, data is as stored.
bool ReadValue(const KeyName& key, const std::string& name, std::uint32_t& type, std::string& data);
// False when the key is absent or the value cannot be written.
bool WriteValue(const KeyName& key, const std::string& name, std::uint32_t type, const std::string& data);
bool DeleteValue(const KeyName& key, const std::string& name);

// Names of the subkeys or the values of a key; empty when it is absent.
std::vector<std::string> SubkeyNames(const KeyName& key);
std::vector<std::string> ValueNames(const KeyName& key);

// Saves what the process changed, unless a RegistrySaveBatch holds the saves back. Raises
// ERegistryBusy when it cannot.
void SaveChanges();

}  // namespace plat::regkeys
