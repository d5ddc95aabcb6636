// A registry key with everything below it, as it was before an install changed it: put
// back exactly (values of every type, subkeys, or the key's absence) when the install is
// withdrawn.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace app {

struct SnapshotValue {
    std::string Name;  // Windows-1250; empty: the default value
    std::uint32_t Type = 0;
    std::string Data;  // as stored
    bool operator==(const SnapshotValue&) const = default;
};

struct SnapshotKey {
    std::string Path;  // below the tree's key ("" for the key itself), components joined by "\"
    std::vector<SnapshotValue> Values;
    bool operator==(const SnapshotKey&) const = default;
};

struct RegistrySnapshot {
    plat::RegistryRoot Root = plat::RegistryRoot::CurrentUser;
    std::string Path;      // below the root, no leading backslash
    bool Present = false;  // the key existed
    std::vector<SnapshotKey> Keys;  // the key first, then its subkeys, each after its parent
    bool operator==(const RegistrySnapshot&) const = default;
};

// Reads the key and everything below it. Raises plat::ERegistryException.
RegistrySnapshot TakeSnapshot(plat::RegistryRoot root, const std::string& path);

// The snapshot of the outermost key on path that does not exist yet, or of the key
// itself when it exists: writing below path then changes nothing outside the snapshot.
RegistrySnapshot SnapshotBeforeWriting(plat::RegistryRoot root, const std::string& path);

// Puts the key back as the snapshot holds it: removes it with everything below it, then
// writes the snapshot's keys and values. Changes are saved when reg is closed. Raises
// plat::ERegistryException.
void RestoreSnapshot(plat::TRegistry& reg, const RegistrySnapshot& snapshot);

// One line per key or value, for the undo journal (tab-separated, names and data in hex so
// that any byte survives), and back.
std::vector<std::string> SnapshotLines(const RegistrySnapshot& snapshot);
// Parses lines[at...] written by SnapshotLines; at moves past them. nullopt when damaged.
std::optional<RegistrySnapshot> ParseSnapshot(const std::vector<std::string>& lines, std::size_t& at);

// "HKCU", "HKCR", "HKLM", and back.
const char* RootName(plat::RegistryRoot root);
std::optional<plat::RegistryRoot> RootFromName(std::string_view name);

}  // namespace app
