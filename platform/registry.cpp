// TRegistry and TRegIniFile over the backend's key operations (registry_keys.h): the
// paths, the open key, the messages and when to save are the same on every system.
#include "platform/registry.h"

#include "platform/pathtext.h"
#include "platform/registry_keys.h"
#include "platform/registry_values.h"

namespace plat {

// Where a call lands: the key as the backend names it (root plus parts), and the same parts joined
// by backslashes, which becomes currentPath_ when the key is opened.
struct TRegistry::Target {
    regkeys::KeyName key;
    std::string winPath;  // below the root key, as the caller names it
};

namespace {

// A value's data read as text: "" for none, "Invalid data type for '%s'" for a value
// that is not text.
std::string TextOfValue(std::uint32_t type, const std::string& data, const std::string& name) {
    // Empty data counts as no text whatever its type, so an empty value of another type reads as
    // "" instead of raising.
    if (data.empty()) return "";
    if (type != ValueType::String && type != ValueType::ExpandableString)
        throw ERegistryException(regvalue::Message("Invalid data type for '%s'", name));
    return regvalue::TextOf(data);
}

// True when outer's parts begin inner's parts, compared with regkeys::SameKeyName; equal paths
// count as within.
bool IsWithin(const regkeys::KeyName& inner, const regkeys::KeyName& outer) {
    if (inner.parts.size() < outer.parts.size()) return false;
    for (std::size_t i = 0; i < outer.parts.size(); ++i)
        if (!regkeys::SameKeyName(inner.parts[i], outer.parts[i])) return false;
    return true;
}

}  // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() {
    // CloseKey saves when touched_ is set, and an exception must not leave a destructor, so a
    // failed save is swallowed here.
    try {
        CloseKey();
    } catch (const ERegistryException&) {
        // Still unsaved in the process: the next save writes it.
    }
}

void TRegistry::SetRootKey(RegistryRoot root) {
    // The key is closed before the root changes, so currentPath_ is never resolved against the
    // wrong root.
    CloseKey();
    rootKey_ = root;
}

bool TRegistry::Resolve(const std::string& key, Target& target) const {
    if (!regkeys::IsKnownRoot(rootKey_)) return false;
    target = {{rootKey_, {}}, {}};
    // Only a leading backslash makes the path absolute; otherwise the open key's path goes in
    // front. With currentPath_ "Software\App" and key "Sub\", the parts are Software, App, Sub and
    // winPath is "Software\App\Sub"; with "\Other" there is just Other.
    const bool absolute = !key.empty() && key[0] == '\\';
    std::vector<std::string_view> parts;
    if (!absolute && open_) parts = SplitPath(currentPath_);
    for (std::string_view part : SplitPath(key)) parts.push_back(part);
    for (std::string_view part : parts) {
        // SplitPath drops empty names, so doubled and trailing backslashes vanish from both the
        // key and winPath.
        target.key.parts.emplace_back(part);
        if (!target.winPath.empty()) target.winPath += '\\';
        target.winPath += part;
    }
    return true;
}

// With no key open there is no current key, even though Resolve("") would give the root.
bool TRegistry::Current(Target& target) const { return open_ && Resolve("", target); }

void TRegistry::Changed() {
    touched_ = true;
    // With LazyWrite on, the save waits for CloseKey, which flushes whenever touched_ is set.
    if (!LazyWrite) Flush();
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    Target target;
    if (!Resolve(key, target)) return false;
    // The key is resolved before CloseKey because a relative key builds on the still-open
    // currentPath_; a failed open leaves the old key open.
    const regkeys::Opened opened = regkeys::Open(target.key, canCreate);
    if (opened == regkeys::Opened::Failed) return false;
    // Marked before CloseKey, so with LazyWrite on, the newly made key is saved by that very
    // close.
    if (opened == regkeys::Opened::Created) Changed();
    CloseKey();
    open_ = true;
    currentPath_ = target.winPath;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) { return OpenKey(key, false); }

void TRegistry::CloseKey() {
    // State is cleared before the save, so a failing Flush still leaves the key closed.
    open_ = false;
    currentPath_.clear();
    if (touched_) Flush();
}

void TRegistry::Flush() {
    // Cleared first and set again when the save throws, so the next CloseKey or Flush tries again.
    touched_ = false;
    try {
        regkeys::SaveChanges();
    } catch (...) {
        touched_ = true;
        throw;
    }
}

bool TRegistry::KeyExists(const std::string& key) {
    Target target;
    return Resolve(key, target) && regkeys::Exists(target.key);
}

bool TRegistry::CreateKey(const std::string& key) {
    Target target;
    // An empty part list is the root itself, which cannot be created.
    if (!Resolve(key, target) || target.key.parts.empty()) throw ERegistryException("Failed to create key " + key);
    const regkeys::Opened opened = regkeys::Open(target.key, true);
    if (opened == regkeys::Opened::Failed) throw ERegistryException("Failed to create key " + key);
    if (opened == regkeys::Opened::Created) Changed();
    return true;
}

bool TRegistry::DeleteKey(const std::string& key) {
    Target target;
    // The root cannot be deleted either; a delete that the backend refuses marks nothing changed.
    if (!Resolve(key, target) || target.key.parts.empty() || !regkeys::Delete(target.key)) return false;
    Changed();
    return true;
}

void TRegistry::MoveKey(const std::string& oldName, const std::string& newName, bool deleteOld) {
    Target from, to;
    if (!Resolve(oldName, from) || !Resolve(newName, to)) return;
    if (!regkeys::Exists(from.key) || regkeys::Exists(to.key)) return;
    // Moving a key below itself would copy without end and then delete the copy too.
    if (IsWithin(to.key, from.key)) throw ERegistryException("Failed to create key " + newName);
    if (!regkeys::Copy(from.key, to.key)) throw ERegistryException("Failed to create key " + newName);
    if (deleteOld) regkeys::Delete(from.key);
    Changed();
}

bool TRegistry::ValueExists(const std::string& name) {
    std::uint32_t type;
    std::string data;
    return ReadRaw(name, type, data);
}

bool TRegistry::DeleteValue(const std::string& name) {
    Target target;
    // Works only on the open key; with none open it answers false.
    if (!Current(target) || !regkeys::DeleteValue(target.key, name)) return false;
    Changed();
    return true;
}

TRegDataType TRegistry::GetDataType(const std::string& name) {
    std::uint32_t type;
    std::string data;
    return ReadRaw(name, type, data) ? regvalue::DataTypeOf(type) : rdUnknown;
}

bool TRegistry::ReadRaw(const std::string& name, std::uint32_t& type, std::string& data) {
    Target target;
    return Current(target) && regkeys::ReadValue(target.key, name, type, data);
}

std::string TRegistry::ReadStringAt(const Target& target, const std::string& name) {
    std::uint32_t type;
    std::string data;
    // An absent value reads as ""; a present one goes through TextOfValue and may raise.
    return regkeys::ReadValue(target.key, name, type, data) ? TextOfValue(type, data, name) : "";
}

std::string TRegistry::ReadString(const std::string& name) {
    Target target;
    return Current(target) ? ReadStringAt(target, name) : "";
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
    std::uint32_t type;
    std::string data;
    // More than four bytes fails as missing data before the type is checked, so an oversized
    // REG_DWORD raises "Failed to get data", not a type error.
    if (!ReadRaw(name, type, data) || data.size() > 4)
        throw ERegistryException(regvalue::Message("Failed to get data for '%s'", name));
    if (type != ValueType::Number32) throw ERegistryException(regvalue::Message("Invalid data type for '%s'", name));
    return regvalue::Number32Of(data);
}

void TRegistry::WriteAt(const Target& target, const std::string& name, std::uint32_t type, std::string data) {
    // A value that the backend refuses raises, and nothing is marked changed.
    if (!regkeys::WriteValue(target.key, name, type, data))
        throw ERegistryException(regvalue::Message("Failed to set data for '%s'", name));
    Changed();
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    WriteRaw(name, ValueType::String, regvalue::StringData(value));
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
    WriteRaw(name, ValueType::Number32, regvalue::Number32Data(value));
}

void TRegistry::WriteRaw(const std::string& name, std::uint32_t type, const std::string& data) {
    Target target;
    // Writing needs an open key; unlike Resolve, there is no fallback to the root.
    if (!Current(target)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", name));
    WriteAt(target, name, type, data);
}

std::vector<std::string> TRegistry::GetKeyNames() {
    Target target;
    return Current(target) ? regkeys::SubkeyNames(target.key) : std::vector<std::string>{};
}

std::vector<std::string> TRegistry::GetValueNames() {
    Target target;
    return Current(target) ? regkeys::ValueNames(target.key) : std::vector<std::string>{};
}

bool TRegistry::HasSubKeys() { return !GetKeyNames().empty(); }

// --- TRegIniFile ---------------------------------------------------------------------

TRegIniFile::TRegIniFile(const std::string& fileName) : fileName_(fileName) { OpenKey(fileName, true); }

// section is resolved against the open key (or the root when none is open) without opening it, so
// the open key stays as it was.
std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
    Target target;
    std::uint32_t type;
    std::string data;
    // Only a missing key or value gives def; a value that is not text still raises through
    // TextOfValue.
    if (!Resolve(section, target) || !regkeys::ReadValue(target.key, ident, type, data)) return def;
    return TextOfValue(type, data, ident);
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    // The section key is made first so the value has a key to go in; the empty section is the key
    // already open.
    if (!section.empty()) CreateKey(section);
    Target target;
    if (!Resolve(section, target)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", ident));
    WriteAt(target, ident, ValueType::String, regvalue::StringData(value));
}

std::int32_t TRegIniFile::ReadInteger(const std::string& section, const std::string& ident, std::int32_t def) {
    Target target;
    std::uint32_t type;
    std::string data;
    // Unlike TRegistry::ReadInteger, every failure here gives def: absent, of another type, or
    // data that is not exactly four bytes.
    if (!Resolve(section, target) || !regkeys::ReadValue(target.key, ident, type, data) ||
        type != ValueType::Number32 || data.size() != 4)
        return def;
    return regvalue::Number32Of(data);
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, std::int32_t value) {
    if (!section.empty()) CreateKey(section);
    Target target;
    if (!Resolve(section, target)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", ident));
    WriteAt(target, ident, ValueType::Number32, regvalue::Number32Data(value));
}

}  // namespace plat
