// The registry's key operations over the prefix's registry files (store.h): each root is a
// place in one file, and each change goes through the file's journal.
#include "platform/registry_keys.h"

#include "platform/textcodec.h"
#include "platform/wine/registry/roots.h"
#include "platform/wine/registry/store.h"
#include "platform/wine/registry/text.h"

namespace plat {
namespace regkeys {

using reg::Key;
using reg::KeyPath;

namespace {

// Where a key lives: its file and its path from the top of the file.
struct Place {
    // Lookups read this file's hive through Get(), and changes go through its Change.
    reg::HiveFile* file = nullptr;
    KeyPath path;
    std::size_t rootDepth = 0;  // names of path that are the root's own key
};

// Example: a root whose top holds two names, with key parts {"Software", "X"}, gives a four-name
// path with rootDepth 2.
Place PlaceOf(const KeyName& key) {
    auto root = reg::PlaceOfRoot(key.root);
    if (!root) throw ERegistryException("Unknown registry root");
    // rootDepth is set only after the top names have been moved into path.
    Place place{&reg::HiveOf(root->kind), std::move(root->top), 0};
    place.rootDepth = place.path.size();
    for (const std::string& part : key.parts) place.path.push_back(Cp1250ToUtf16(part));
    return place;
}

const Key* Find(const Place& place) { return place.file->Get().Find(place.path); }

// A detached copy of a key's values and subkeys.
struct KeyCopy {
    std::u16string name;
    std::vector<reg::Value> values;
    std::vector<KeyCopy> subkeys;
};

// Values() opens each key, so a snapshot reads the bodies of the whole subtree.
KeyCopy Snapshot(const Key& key) {
    KeyCopy copy{key.name, {}, {}};
    for (const auto& v : key.Values()) copy.values.push_back(*v);
    for (const auto& sub : key.subkeys) copy.subkeys.push_back(Snapshot(*sub));
    return copy;
}

// Merges rather than replaces: same-named values are overwritten, the target's other values and
// subkeys stay, and existing subkeys are reused.
void Graft(reg::Hive& hive, const KeyCopy& copy, Key& into) {
    for (const auto& v : copy.values) hive.SetValue(into, v.name, v.type, v.data);
    for (const auto& sub : copy.subkeys) Graft(hive, sub, *hive.CreateSubkey(into, sub.name));
}

}  // namespace

bool IsKnownRoot(RegistryRoot root) { return reg::PlaceOfRoot(root).has_value(); }

// Names are compared as they are stored, in UTF-16 without regard to case.
bool SameKeyName(std::string_view a, std::string_view b) {
    return reg::EqualNoCase(Cp1250ToUtf16(a), Cp1250ToUtf16(b));
}

// Existence is checked against the current hive; only creation goes through Change, which captures
// a copy of the path.
Opened Open(const KeyName& key, bool create) {
    const Place place = PlaceOf(key);
    if (Find(place)) return Opened::Existing;
    if (!create) return Opened::Failed;
    place.file->Change([path = place.path](reg::Hive& hive) { hive.Create(path); });
    return Opened::Created;
}

bool Exists(const KeyName& key) { return Find(PlaceOf(key)); }

bool Delete(const KeyName& key) {
    const Place place = PlaceOf(key);
    // The root itself (and HKCR's base key) cannot be deleted through a root.
    if (place.path.size() <= place.rootDepth || !Find(place)) return false;
    place.file->Change([path = place.path](reg::Hive& hive) { hive.Delete(path); });
    return true;
}

bool Copy(const KeyName& from, const KeyName& to) {
    const Place source = PlaceOf(from), target = PlaceOf(to);
    // Copies stay within one file. The source is looked up again inside Change, and nothing
    // happens if it is gone by then.
    if (source.file != target.file || !Find(source)) return false;
    source.file->Change([from = source.path, to = target.path](reg::Hive& hive) {
        const Key* key = hive.Find(from);
        if (!key) return;
        const KeyCopy copy = Snapshot(*key);  // detached, in case to is below from
        // Create makes any missing keys of the target path.
        Graft(hive, copy, *hive.Create(to));
    });
    return true;
}

bool ReadValue(const KeyName& key, const std::string& name, std::uint32_t& type, std::string& data) {
    const Key* found = Find(PlaceOf(key));
    const reg::Value* value = found ? found->FindValue(Cp1250ToUtf16(name)) : nullptr;
    if (!value) return false;
    type = value->type;
    data = value->data;
    return true;
}

bool WriteValue(const KeyName& key, const std::string& name, std::uint32_t type, const std::string& data) {
    const Place place = PlaceOf(key);
    // The key must exist already; no key is created for the value.
    if (!Find(place)) return false;
    place.file->Change([path = place.path, valueName = Cp1250ToUtf16(name), type, data](reg::Hive& hive) {
        if (Key* k = hive.Find(path)) hive.SetValue(*k, valueName, type, data);
    });
    return true;
}

bool DeleteValue(const KeyName& key, const std::string& name) {
    const Place place = PlaceOf(key);
    const Key* found = Find(place);
    const std::u16string valueName = Cp1250ToUtf16(name);
    // A missing key and a missing value both return false with no change.
    if (!found || !found->FindValue(valueName)) return false;
    place.file->Change([path = place.path, valueName](reg::Hive& hive) {
        if (Key* k = hive.Find(path)) hive.DeleteValue(*k, valueName);
    });
    return true;
}

std::vector<std::string> SubkeyNames(const KeyName& key) {
    std::vector<std::string> names;
    if (const Key* found = Find(PlaceOf(key)))
        for (const auto& sub : found->subkeys) names.push_back(Utf16ToCp1250(sub->name));
    return names;
}

std::vector<std::string> ValueNames(const KeyName& key) {
    std::vector<std::string> names;
    if (const Key* found = Find(PlaceOf(key)))
        for (const auto& v : found->Values()) names.push_back(Utf16ToCp1250(v->name));
    return names;
}

void SaveChanges() {
    if (!reg::SavesDeferred()) reg::SaveAllHives();  // else the batch's flush saves them
}

}  // namespace regkeys

void FlushRegistry() { reg::SaveAllHives(); }

// Saves stay deferred from construction to destruction of the batch.
RegistrySaveBatch::RegistrySaveBatch() { reg::DeferSaves(); }
RegistrySaveBatch::~RegistrySaveBatch() { reg::ResumeSaves(); }

void DiscardUnsavedRegistryChanges() { reg::DiscardUnsavedHives(); }

void LoadRegistry() {
    reg::HiveOf(reg::HiveKind::Machine).Get();
    reg::HiveOf(reg::HiveKind::User).Get();
}

}  // namespace plat
