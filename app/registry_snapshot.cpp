/*
 * Copies a registry key tree into a snapshot, writes it back, and converts it to tab-separated
 * journal lines and back. TakeSnapshot reads the tree recursively. SnapshotBeforeWriting records
 * the outermost missing key as absent when part of the path does not exist, so restoring deletes
 * whatever gets created there. SnapshotLines and ParseSnapshot mirror each other. Key paths, value
 * names and data travel as lowercase hex, so tabs or line breaks inside them cannot split fields.
 */
#include "app/registry_snapshot.h"

#include "app/registry_keys.h"
#include "app/tab_fields.h"

#include <array>
#include <charconv>

namespace app {

namespace {

struct RootNameEntry {
    plat::RegistryRoot Root;
    const char* Name;
};
// A root outside these three is written as "?", which RootFromName rejects, so its snapshot cannot
// be parsed back.
constexpr std::array<RootNameEntry, 3> RootNames = {{
    {plat::RegistryRoot::CurrentUser, "HKCU"},
    {plat::RegistryRoot::ClassesRoot, "HKCR"},
    {plat::RegistryRoot::LocalMachine, "HKLM"},
}};

// Journal lines: "tree ROOT PATH present|absent KEYS", then per key
// "key HEXPATH VALUES" and per value "value HEXNAME TYPE HEXDATA".
constexpr const char* TreeTag = "tree";
constexpr const char* KeyTag = "key";
constexpr const char* ValueTag = "value";
constexpr const char* PresentWord = "present";
constexpr const char* AbsentWord = "absent";

// An empty side adds no backslash: Joined("", "A") is "A", and Joined("S\K", "A") is "S\K\A".
std::string Joined(const std::string& a, const std::string& b) { return a.empty() ? b : b.empty() ? a : a + '\\' + b; }

// The walk is depth-first with each key pushed before its subkeys, so restoring creates parents
// first. Subkey names are fetched before recursing because the recursion reopens reg on other
// keys. A key that cannot be opened is skipped with its subtree, and a value ReadRaw cannot read
// is left out.
void ReadKey(plat::TRegistry& reg, const std::string& base, const std::string& relative,
             std::vector<SnapshotKey>& keys) {
    if (!reg.OpenKeyReadOnly('\\' + Joined(base, relative))) return;
    SnapshotKey key{relative, {}};
    for (const std::string& name : reg.GetValueNames()) {
        SnapshotValue value{name, 0, {}};
        if (reg.ReadRaw(name, value.Type, value.Data)) key.Values.push_back(std::move(value));
    }
    const std::vector<std::string> subkeys = reg.GetKeyNames();
    keys.push_back(std::move(key));
    for (const std::string& subkey : subkeys) ReadKey(reg, base, Joined(relative, subkey), keys);
}

// Each byte becomes two lowercase digits: a tab, 0x09, becomes "09". Empty input gives an empty
// field.
std::string Hex(const std::string& bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        hex += Digits[c >> 4];
        hex += Digits[c & 15];
    }
    return hex;
}

// Odd lengths and non-hex digits are rejected. Each byte is parsed from exactly two characters, so
// "0g" fails even though "0" parses.
std::optional<std::string> Unhex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
        if (ec != std::errc() || end != hex.data() + 2 * i + 2) return std::nullopt;
        bytes[i] = static_cast<char>(value);
    }
    return bytes;
}

// The whole text must be decimal digits fitting 32 bits; empty text is rejected.
std::optional<std::uint32_t> Number(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

const char* RootName(plat::RegistryRoot root) {
    for (const RootNameEntry& entry : RootNames)
        if (entry.Root == root) return entry.Name;
    return "?";
}

std::optional<plat::RegistryRoot> RootFromName(std::string_view name) {
    for (const RootNameEntry& entry : RootNames)
        if (name == entry.Name) return entry.Root;
    return std::nullopt;
}

RegistrySnapshot TakeSnapshot(plat::RegistryRoot root, const std::string& path) {
    RegistrySnapshot snapshot{root, path, false, {}};
    plat::TRegistry reg;
    reg.SetRootKey(root);
    ReadKey(reg, path, "", snapshot.Keys);
    // Only a readable top key puts anything into Keys, and it goes first, so Present means that
    // key could be opened.
    snapshot.Present = !snapshot.Keys.empty();
    return snapshot;
}

RegistrySnapshot SnapshotBeforeWriting(plat::RegistryRoot root, const std::string& path) {
    const std::vector<std::string> missing = MissingKeys(root, path);
    // For "Software\V\K" with only "Software" present, the snapshot is "Software\V", absent and
    // keyless; restoring it deletes all of "Software\V".
    return missing.empty() ? TakeSnapshot(root, path) : RegistrySnapshot{root, missing.front(), false, {}};
}

void RestoreSnapshot(plat::TRegistry& reg, const RegistrySnapshot& snapshot) {
    reg.SetRootKey(snapshot.Root);
    const std::string absolute = '\\' + snapshot.Path;
    // The current tree is deleted whole before the recorded keys are recreated. An absent snapshot
    // therefore only deletes.
    if (reg.KeyExists(absolute)) reg.DeleteKey(absolute);
    for (const SnapshotKey& key : snapshot.Keys) {
        if (!reg.OpenKey('\\' + Joined(snapshot.Path, key.Path), true))
            throw plat::ERegistryException("Failed to create key " + Joined(snapshot.Path, key.Path));
        for (const SnapshotValue& value : key.Values) reg.WriteRaw(value.Name, value.Type, value.Data);
    }
}

std::vector<std::string> SnapshotLines(const RegistrySnapshot& snapshot) {
    std::vector<std::string> lines;
    // One tree line carries the key count, and each key line its value count. These counts tell
    // the parser where a snapshot ends: one key with one value gives three lines.
    lines.push_back(std::string(TreeTag) + '\t' + RootName(snapshot.Root) + '\t' + snapshot.Path + '\t' +
                    (snapshot.Present ? PresentWord : AbsentWord) + '\t' + std::to_string(snapshot.Keys.size()));
    for (const SnapshotKey& key : snapshot.Keys) {
        lines.push_back(std::string(KeyTag) + '\t' + Hex(key.Path) + '\t' + std::to_string(key.Values.size()));
        for (const SnapshotValue& value : key.Values)
            lines.push_back(std::string(ValueTag) + '\t' + Hex(value.Name) + '\t' + std::to_string(value.Type) + '\t' +
                            Hex(value.Data));
    }
    return lines;
}

// at points at the tree line and moves past the snapshot only on success; any malformed field,
// short input or bad count leaves it unchanged.
std::optional<RegistrySnapshot> ParseSnapshot(const std::vector<std::string>& lines, std::size_t& at) {
    if (at >= lines.size()) return std::nullopt;
    const std::vector<std::string_view> head = TabFields(lines[at]);
    if (head.size() != 5 || head[0] != TreeTag || head[2].empty()) return std::nullopt;
    const auto root = RootFromName(head[1]);
    const auto keyCount = Number(head[4]);
    if (!root || !keyCount || (head[3] != PresentWord && head[3] != AbsentWord)) return std::nullopt;
    RegistrySnapshot snapshot{*root, std::string(head[2]), head[3] == PresentWord, {}};
    std::size_t next = at + 1;
    for (std::uint32_t k = 0; k < *keyCount; ++k) {
        if (next >= lines.size()) return std::nullopt;
        const std::vector<std::string_view> keyFields = TabFields(lines[next++]);
        if (keyFields.size() != 3 || keyFields[0] != KeyTag) return std::nullopt;
        const auto path = Unhex(keyFields[1]);
        const auto valueCount = Number(keyFields[2]);
        if (!path || !valueCount) return std::nullopt;
        SnapshotKey key{*path, {}};
        for (std::uint32_t v = 0; v < *valueCount; ++v) {
            if (next >= lines.size()) return std::nullopt;
            const std::vector<std::string_view> valueFields = TabFields(lines[next++]);
            if (valueFields.size() != 4 || valueFields[0] != ValueTag) return std::nullopt;
            const auto name = Unhex(valueFields[1]);
            const auto type = Number(valueFields[2]);
            const auto data = Unhex(valueFields[3]);
            if (!name || !type || !data) return std::nullopt;
            key.Values.push_back({*name, *type, *data});
        }
        snapshot.Keys.push_back(std::move(key));
    }
    // A present snapshot must hold at least one key and an absent one none, which is what
    // TakeSnapshot and SnapshotBeforeWriting produce.
    if (snapshot.Present != !snapshot.Keys.empty()) return std::nullopt;
    at = next;
    return snapshot;
}

}  // namespace app
