/*
 * Implements TRegistry and TRegIniFile over the Wine hive files. Each call resolves its root key
 * and a backslash path in Windows-1250 text into a hive kind and a UTF-16 key path, then reads
 * through HiveFile::Get or changes through HiveFile::Change. Every change is a lambda that finds
 * its key again by path, so the store can replay it on a reloaded file. touched_ marks changes not
 * yet flushed; with LazyWrite off each change flushes at once, otherwise CloseKey, a new OpenKey
 * or the destructor does. A RegistrySaveBatch makes those flushes wait for an explicit
 * SaveAllHives.
 */
#include <algorithm>

#include "platform/pathtext.h"
#include "platform/registry.h"
#include "platform/registry_values.h"
#include "platform/textcodec.h"
#include "platform/wine/registry/roots.h"
#include "platform/wine/registry/store.h"
#include "platform/wine/registry/text.h"

namespace plat {

using reg::HiveKind;
using reg::Key;
using reg::KeyPath;

struct TRegistry::Target {
    HiveKind kind = HiveKind::User;
    KeyPath path;         // from the top of the file
    std::string winPath;  // below the root key, as the caller names it
};

namespace {

// A detached copy of a key's values and subkeys, so a key can be copied below itself.
struct KeyCopy {
    std::u16string name;
    std::vector<reg::Value> values;
    std::vector<KeyCopy> subkeys;
};

// A copy by value, so that grafting it elsewhere does not walk a tree that the graft itself is
// changing.
KeyCopy Snapshot(const Key& key) {
    KeyCopy copy{key.name, {}, {}};
    for (const auto& v : key.Values()) copy.values.push_back(*v);
    for (const auto& sub : key.subkeys) copy.subkeys.push_back(Snapshot(*sub));
    return copy;
}

void Graft(reg::Hive& hive, const KeyCopy& copy, Key& into) {
    for (const auto& v : copy.values) hive.SetValue(into, v.name, v.type, v.data);
    for (const auto& sub : copy.subkeys) Graft(hive, sub, *hive.CreateSubkey(into, sub.name));
}

// A case-insensitive prefix test on parts: Software\A\B is within Software\A, and a path is within
// itself.
bool IsWithin(const KeyPath& inner, const KeyPath& outer) {
    if (inner.size() < outer.size()) return false;
    for (std::size_t i = 0; i < outer.size(); ++i)
        if (!reg::EqualNoCase(inner[i], outer[i])) return false;
    return true;
}

}  // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() {
    try {
        // CloseKey flushes when changes are pending and may throw on a failed save; a destructor
        // must not let that out.
        CloseKey();
    } catch (const ERegistryException&) {
        // Still unsaved in the process-wide copy: the next save or the exit writes it.
    }
}

void TRegistry::SetRootKey(RegistryRoot root) {
    CloseKey();
    rootKey_ = root;
}

bool TRegistry::Resolve(const std::string& key, Target& target) const {
    auto place = reg::PlaceOfRoot(rootKey_);
    if (!place) return false;
    target = {place->kind, std::move(place->top), {}};
    // A leading backslash makes the key absolute; otherwise, while a key is open, its parts come
    // after those of currentPath_.
    const bool absolute = !key.empty() && key[0] == '\\';
    std::vector<std::string_view> parts;
    if (!absolute && open_) parts = SplitPath(currentPath_);
    for (std::string_view part : SplitPath(key)) parts.push_back(part);
    // Open key "Software\A" and key "B\C" give winPath "Software\A\B\C"; for HKCR the path also
    // starts with Software, Classes.
    for (std::string_view part : parts) {
        target.path.push_back(Cp1250ToUtf16(part));
        if (!target.winPath.empty()) target.winPath += '\\';
        target.winPath += part;
    }
    return true;
}

// Resolving the empty key gives the open key's own target; with no key open there is none.
bool TRegistry::Current(Target& target) const { return open_ && Resolve("", target); }

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    Target target;
    if (!Resolve(key, target)) return false;
    reg::HiveFile& file = reg::HiveOf(target.kind);
    if (!file.Get().Find(target.path)) {
        if (!canCreate) return false;
        // The path is captured by value, so a replay after a reload creates the same key.
        file.Change([path = target.path](reg::Hive& hive) { hive.Create(path); });
        touched_ = true;
        if (!LazyWrite) Flush();
    }
    // Closing the previous key first flushes its pending changes before the new one becomes
    // current.
    CloseKey();
    open_ = true;
    currentPath_ = target.winPath;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) { return OpenKey(key, false); }

void TRegistry::CloseKey() {
    open_ = false;
    currentPath_.clear();
    if (touched_) Flush();
}

void TRegistry::Flush() {
    // Cleared before saving and set again on failure, so a later CloseKey or Flush tries the save
    // again.
    touched_ = false;
    // The changes stay pending in their HiveFile until the batch's SaveAllHives writes them.
    if (reg::SavesDeferred()) return;  // the batch's flush saves them
    try {
        reg::SaveAllHives();
    } catch (...) {
        touched_ = true;
        throw;
    }
}

bool TRegistry::KeyExists(const std::string& key) {
    Target target;
    return Resolve(key, target) && reg::HiveOf(target.kind).Get().Find(target.path);
}

bool TRegistry::CreateKey(const std::string& key) {
    Target target;
    // An empty path would be the root itself; a root with no file place fails Resolve and throws
    // here too.
    if (!Resolve(key, target) || target.path.empty()) throw ERegistryException("Failed to create key " + key);
    reg::HiveFile& file = reg::HiveOf(target.kind);
    if (file.Get().Find(target.path)) return true;
    file.Change([path = target.path](reg::Hive& hive) { hive.Create(path); });
    touched_ = true;
    if (!LazyWrite) Flush();
    return true;
}

bool TRegistry::DeleteKey(const std::string& key) {
    Target target;
    if (!Resolve(key, target)) return false;
    reg::HiveFile& file = reg::HiveOf(target.kind);
    // The root itself (and HKCR's base key) cannot be deleted through a root.
    const std::size_t rootDepth = rootKey_ == RegistryRoot::ClassesRoot ? 2 : 0;
    // For HKCR the path always has at least 2 parts, so only paths deeper than Software\Classes
    // can be deleted.
    if (target.path.size() <= rootDepth || !file.Get().Find(target.path)) return false;
    file.Change([path = target.path](reg::Hive& hive) { hive.Delete(path); });
    touched_ = true;
    if (!LazyWrite) Flush();
    return true;
}

void TRegistry::MoveKey(const std::string& oldName, const std::string& newName, bool deleteOld) {
    Target from, to;
    if (!Resolve(oldName, from) || !Resolve(newName, to)) return;
    // Both targets come from the same root key, so the source's file holds the destination too.
    reg::HiveFile& file = reg::HiveOf(from.kind);
    reg::Hive& hive = file.Get();
    // A missing source or an existing destination ends the move quietly, with nothing changed.
    if (!hive.Find(from.path) || hive.Find(to.path)) return;
    // Moving a key below itself would copy without end and then delete the copy too.
    if (IsWithin(to.path, from.path)) throw ERegistryException("Failed to create key " + newName);
    file.Change([from = from.path, to = to.path, deleteOld](reg::Hive& h) {
        const Key* source = h.Find(from);
        // On a replay over a file changed by another process the source may be gone; the op then
        // does nothing.
        if (!source) return;
        const KeyCopy copy = Snapshot(*source);
        Graft(h, copy, *h.Create(to));
        if (deleteOld) h.Delete(from);
    });
    touched_ = true;
    if (!LazyWrite) Flush();
}

bool TRegistry::ValueExists(const std::string& name) {
    Target target;
    if (!Current(target)) return false;
    const Key* key = reg::HiveOf(target.kind).Get().Find(target.path);
    return key && key->FindValue(Cp1250ToUtf16(name));
}

bool TRegistry::DeleteValue(const std::string& name) {
    Target target;
    if (!Current(target)) return false;
    reg::HiveFile& file = reg::HiveOf(target.kind);
    const Key* key = file.Get().Find(target.path);
    const std::u16string valueName = Cp1250ToUtf16(name);
    if (!key || !key->FindValue(valueName)) return false;
    file.Change([path = target.path, valueName](reg::Hive& h) {
        if (Key* k = h.Find(path)) h.DeleteValue(*k, valueName);
    });
    touched_ = true;
    if (!LazyWrite) Flush();
    return true;
}

bool TRegistry::ReadRaw(const std::string& name, std::uint32_t& type, std::string& data) {
    Target target;
    if (!Current(target)) return false;
    const Key* key = reg::HiveOf(target.kind).Get().Find(target.path);
    const reg::Value* value = key ? key->FindValue(Cp1250ToUtf16(name)) : nullptr;
    if (!value) return false;
    type = value->type;
    data = value->data;
    return true;
}

std::string TRegistry::ReadStringAt(const Target& target, const std::string& name) {
    const Key* key = reg::HiveOf(target.kind).Get().Find(target.path);
    const reg::Value* value = key ? key->FindValue(Cp1250ToUtf16(name)) : nullptr;
    // Empty data reads as an empty string whatever its type; only non-empty data of another type
    // throws.
    if (!value || value->data.empty()) return "";
    if (value->type != ValueType::String && value->type != ValueType::ExpandableString)
        throw ERegistryException(regvalue::Message("Invalid data type for '%s'", name));
    return regvalue::TextOf(value->data);
}

std::string TRegistry::ReadString(const std::string& name) {
    Target target;
    return Current(target) ? ReadStringAt(target, name) : "";
}

void TRegistry::WriteAt(const Target& target, const std::string& name, std::uint32_t type, std::string data) {
    reg::HiveFile& file = reg::HiveOf(target.kind);
    // Values are set only in an existing key; a missing key throws instead of creating it.
    if (!file.Get().Find(target.path)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", name));
    file.Change([path = target.path, valueName = Cp1250ToUtf16(name), type, data = std::move(data)](reg::Hive& h) {
        // Re-finding the key lets a replay skip it when another process deleted it meanwhile.
        if (Key* k = h.Find(path)) h.SetValue(*k, valueName, type, data);
    });
    touched_ = true;
    if (!LazyWrite) Flush();
}

void TRegistry::WriteRaw(const std::string& name, std::uint32_t type, const std::string& data) {
    Target target;
    if (!Current(target)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", name));
    WriteAt(target, name, type, data);
}

std::vector<std::string> TRegistry::GetKeyNames() {
    std::vector<std::string> names;
    Target target;
    if (!Current(target)) return names;
    if (const Key* key = reg::HiveOf(target.kind).Get().Find(target.path))
        for (const auto& sub : key->subkeys) names.push_back(Utf16ToCp1250(sub->name));
    return names;
}

std::vector<std::string> TRegistry::GetValueNames() {
    std::vector<std::string> names;
    Target target;
    if (!Current(target)) return names;
    if (const Key* key = reg::HiveOf(target.kind).Get().Find(target.path))
        for (const auto& v : key->Values()) names.push_back(Utf16ToCp1250(v->name));
    return names;
}

bool TRegistry::HasSubKeys() { return !GetKeyNames().empty(); }

// --- TRegIniFile ---------------------------------------------------------------------

TRegIniFile::TRegIniFile(const std::string& fileName) : fileName_(fileName) { OpenKey(fileName, true); }

// The section resolves below the key opened by the constructor, or from the root when it starts
// with a backslash.
std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
    Target target;
    if (!Resolve(section, target)) return def;
    const Key* key = reg::HiveOf(target.kind).Get().Find(target.path);
    // A missing value gives the default; a present one of a non-string type throws through
    // ReadStringAt.
    if (!key || !key->FindValue(Cp1250ToUtf16(ident))) return def;
    return ReadStringAt(target, ident);
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    // An empty section writes into the open key itself, which the constructor created.
    if (!section.empty()) CreateKey(section);
    Target target;
    if (!Resolve(section, target)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", ident));
    WriteAt(target, ident, ValueType::String, regvalue::StringData(value));
}

std::int32_t TRegIniFile::ReadInteger(const std::string& section, const std::string& ident, std::int32_t def) {
    Target target;
    if (!Resolve(section, target)) return def;
    const Key* key = reg::HiveOf(target.kind).Get().Find(target.path);
    const reg::Value* value = key ? key->FindValue(Cp1250ToUtf16(ident)) : nullptr;
    // Unlike ReadString, a wrong type or a size other than 4 bytes gives the default instead of
    // throwing.
    if (!value || value->type != ValueType::Number32 || value->data.size() != 4) return def;
    return regvalue::Number32Of(value->data);
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, std::int32_t value) {
    if (!section.empty()) CreateKey(section);
    Target target;
    if (!Resolve(section, target)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", ident));
    WriteAt(target, ident, ValueType::Number32, regvalue::Number32Data(value));
}

void FlushRegistry() { reg::SaveAllHives(); }

// Its lifetime is the batch: construction defers flushes and destruction resumes them, nested
// batches included.
RegistrySaveBatch::RegistrySaveBatch() { reg::DeferSaves(); }
RegistrySaveBatch::~RegistrySaveBatch() { reg::ResumeSaves(); }

void DiscardUnsavedRegistryChanges() { reg::DiscardUnsavedHives(); }

// Reads the machine file and then the user file up front, so a file that cannot be read throws
// here and not at first use.
void LoadRegistry() {
    reg::HiveOf(HiveKind::Machine).Get();
    reg::HiveOf(HiveKind::User).Get();
}

}  // namespace plat
