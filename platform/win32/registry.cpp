// The registry classes over the Windows registry. Key paths, value names and text data
// cross the interface as Windows-1250 and go to the wide functions as UTF-16. Keys are
// opened for each call and closed at once; the object keeps only the path of its open
// key. Windows saves on its own: LazyWrite asks for nothing more here.
#include "platform/registry.h"

#include <windows.h>

#include <functional>

#include "platform/registry_values.h"
#include "platform/win32/text.h"

namespace plat {

struct TRegistry::Target {
    std::wstring path;    // below the root key, UTF-16
    std::string winPath;  // below the root key, as the caller names it
};

namespace {

// The predefined keys keep their Windows numbers in our interface; Windows sign-extends
// them into handles.
::HKEY RootHandle(RegistryRoot root) {
    return reinterpret_cast<::HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(static_cast<std::uint32_t>(root))));
}

bool IsKnownRoot(RegistryRoot root) {
    return root == RegistryRoot::ClassesRoot || root == RegistryRoot::CurrentUser || root == RegistryRoot::LocalMachine;
}

std::vector<std::string> SplitWinPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// An open registry key, closed when it goes.
class Key {
public:
    Key() = default;
    ~Key() {
        if (handle_) ::RegCloseKey(handle_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    LONG Open(::HKEY parent, const std::wstring& path, REGSAM access) {
        return ::RegOpenKeyExW(parent, path.c_str(), 0, access, &handle_);
    }
    LONG Create(::HKEY parent, const std::wstring& path) {
        return ::RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE, nullptr, &handle_, nullptr);
    }
    ::HKEY Handle() const { return handle_; }

private:
    ::HKEY handle_ = nullptr;
};

// Names of the subkeys (keys = true) or values of an open key, as UTF-16.
std::vector<std::wstring> Names(::HKEY key, bool keys) {
    std::vector<std::wstring> names;
    DWORD count = 0, longest = 0;
    const LONG info = keys ? ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr)
                           : ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                                &longest, nullptr, nullptr, nullptr);
    if (info != ERROR_SUCCESS) return names;
    std::wstring buffer(longest + 1, L'\0');
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LONG r = keys ? ::RegEnumKeyExW(key, i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr)
                            : ::RegEnumValueW(key, i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) {  // grown meanwhile
            buffer.resize(buffer.size() * 2 + 256);
            --i;
            continue;
        }
        if (r != ERROR_SUCCESS) break;
        names.emplace_back(buffer.data(), length);
    }
    return names;
}

struct RawValue {
    DWORD type = ValueType::None;
    std::string data;
};

bool QueryValue(::HKEY key, const std::wstring& name, RawValue& value) {
    DWORD size = 0;
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) return false;
    value.data.resize(size);
    for (;;) {
        size = static_cast<DWORD>(value.data.size());
        const LONG r = ::RegQueryValueExW(key, name.c_str(), nullptr, &value.type,
                                          reinterpret_cast<BYTE*>(value.data.data()), &size);
        if (r == ERROR_MORE_DATA) {
            value.data.resize(size);
            continue;
        }
        if (r != ERROR_SUCCESS) return false;
        value.data.resize(size);
        return true;
    }
}

// Copies the values and subkeys of from into to, depth first: the one-call tree copy
// is missing from the oldest Windows versions that the installer runs on.
LONG CopyTree(::HKEY from, ::HKEY to) {
    for (const std::wstring& name : Names(from, false)) {
        RawValue value;
        if (!QueryValue(from, name, value)) continue;
        const LONG r = ::RegSetValueExW(to, name.c_str(), 0, value.type,
                                        reinterpret_cast<const BYTE*>(value.data.data()), static_cast<DWORD>(value.data.size()));
        if (r != ERROR_SUCCESS) return r;
    }
    for (const std::wstring& name : Names(from, true)) {
        Key source, target;
        if (source.Open(from, name, KEY_READ) != ERROR_SUCCESS) continue;
        if (const LONG r = target.Create(to, name); r != ERROR_SUCCESS) return r;
        if (const LONG r = CopyTree(source.Handle(), target.Handle()); r != ERROR_SUCCESS) return r;
    }
    return ERROR_SUCCESS;
}

// Deletes a key with its subkeys, depth first (RegDeleteKeyW refuses a key that has some).
LONG DeleteTree(::HKEY parent, const std::wstring& path) {
    {
        Key key;
        const LONG r = key.Open(parent, path, KEY_READ | KEY_WRITE);
        if (r != ERROR_SUCCESS) return r;
        for (const std::wstring& name : Names(key.Handle(), true))
            if (const LONG sub = DeleteTree(key.Handle(), name); sub != ERROR_SUCCESS) return sub;
    }
    return ::RegDeleteKeyW(parent, path.c_str());
}

bool IsWithin(const std::wstring& inner, const std::wstring& outer) {
    const std::wstring a = win32::FoldWide(inner), b = win32::FoldWide(outer);
    return a.size() >= b.size() && a.compare(0, b.size(), b) == 0 && (a.size() == b.size() || a[b.size()] == L'\\');
}

}  // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(RegistryRoot root) {
    CloseKey();
    rootKey_ = root;
}

bool TRegistry::Resolve(const std::string& key, Target& target) const {
    if (!IsKnownRoot(rootKey_)) return false;
    target = {};
    const bool absolute = !key.empty() && key[0] == '\\';
    std::vector<std::string> parts = absolute || !open_ ? std::vector<std::string>{} : SplitWinPath(currentPath_);
    for (auto& part : SplitWinPath(key)) parts.push_back(std::move(part));
    for (const auto& part : parts) {
        target.winPath += (target.winPath.empty() ? "" : "\\") + part;
        target.path += (target.path.empty() ? L"" : L"\\") + win32::WideFromCp1250(part);
    }
    return true;
}

bool TRegistry::Current(Target& target) const { return open_ && Resolve("", target); }

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    Target target;
    if (!Resolve(key, target)) return false;
    Key opened;
    const LONG r = canCreate ? opened.Create(RootHandle(rootKey_), target.path)
                             : opened.Open(RootHandle(rootKey_), target.path, KEY_READ);
    if (r != ERROR_SUCCESS) return false;
    CloseKey();
    open_ = true;
    currentPath_ = target.winPath;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) { return OpenKey(key, false); }

void TRegistry::CloseKey() {
    open_ = false;
    currentPath_.clear();
    touched_ = false;
}

void TRegistry::Flush() { touched_ = false; }

bool TRegistry::KeyExists(const std::string& key) {
    Target target;
    Key opened;
    return Resolve(key, target) && opened.Open(RootHandle(rootKey_), target.path, KEY_READ) == ERROR_SUCCESS;
}

bool TRegistry::CreateKey(const std::string& key) {
    Target target;
    Key created;
    if (!Resolve(key, target) || target.path.empty() || created.Create(RootHandle(rootKey_), target.path) != ERROR_SUCCESS)
        throw ERegistryException("Failed to create key " + key);
    return true;
}

bool TRegistry::DeleteKey(const std::string& key) {
    Target target;
    if (!Resolve(key, target) || target.path.empty()) return false;
    return DeleteTree(RootHandle(rootKey_), target.path) == ERROR_SUCCESS;
}

void TRegistry::MoveKey(const std::string& oldName, const std::string& newName, bool deleteOld) {
    Target from, to;
    if (!Resolve(oldName, from) || !Resolve(newName, to)) return;
    Key source, probe;
    if (source.Open(RootHandle(rootKey_), from.path, KEY_READ) != ERROR_SUCCESS) return;
    if (probe.Open(RootHandle(rootKey_), to.path, KEY_READ) == ERROR_SUCCESS) return;
    // Moving a key below itself would copy without end and then delete the copy too.
    if (IsWithin(to.path, from.path)) throw ERegistryException("Failed to create key " + newName);
    Key target;
    if (target.Create(RootHandle(rootKey_), to.path) != ERROR_SUCCESS ||
        CopyTree(source.Handle(), target.Handle()) != ERROR_SUCCESS)
        throw ERegistryException("Failed to create key " + newName);
    if (deleteOld) DeleteTree(RootHandle(rootKey_), from.path);
}

bool TRegistry::ValueExists(const std::string& name) {
    std::uint32_t type;
    std::string data;
    return ReadRaw(name, type, data);
}

bool TRegistry::DeleteValue(const std::string& name) {
    Target target;
    Key key;
    if (!Current(target) || key.Open(RootHandle(rootKey_), target.path, KEY_SET_VALUE) != ERROR_SUCCESS) return false;
    return ::RegDeleteValueW(key.Handle(), win32::WideFromCp1250(name).c_str()) == ERROR_SUCCESS;
}

bool TRegistry::ReadRaw(const std::string& name, std::uint32_t& type, std::string& data) {
    Target target;
    Key key;
    if (!Current(target) || key.Open(RootHandle(rootKey_), target.path, KEY_QUERY_VALUE) != ERROR_SUCCESS) return false;
    RawValue value;
    if (!QueryValue(key.Handle(), win32::WideFromCp1250(name), value)) return false;
    type = value.type;
    data = std::move(value.data);
    return true;
}

std::string TRegistry::ReadStringAt(const Target& target, const std::string& name) {
    Key key;
    RawValue value;
    if (key.Open(RootHandle(rootKey_), target.path, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
        !QueryValue(key.Handle(), win32::WideFromCp1250(name), value) || value.data.empty())
        return "";
    if (value.type != ValueType::String && value.type != ValueType::ExpandableString)
        throw ERegistryException(regvalue::Message("Invalid data type for '%s'", name));
    return regvalue::TextOf(value.data);
}

std::string TRegistry::ReadString(const std::string& name) {
    Target target;
    return Current(target) ? ReadStringAt(target, name) : "";
}

void TRegistry::WriteAt(const Target& target, const std::string& name, std::uint32_t type, std::string data) {
    Key key;
    if (key.Open(RootHandle(rootKey_), target.path, KEY_SET_VALUE) != ERROR_SUCCESS ||
        ::RegSetValueExW(key.Handle(), win32::WideFromCp1250(name).c_str(), 0, type,
                         reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size())) != ERROR_SUCCESS)
        throw ERegistryException(regvalue::Message("Failed to set data for '%s'", name));
}

void TRegistry::WriteRaw(const std::string& name, std::uint32_t type, const std::string& data) {
    Target target;
    if (!Current(target)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", name));
    WriteAt(target, name, type, data);
}

std::vector<std::string> TRegistry::GetKeyNames() {
    std::vector<std::string> names;
    Target target;
    Key key;
    if (!Current(target) || key.Open(RootHandle(rootKey_), target.path, KEY_READ) != ERROR_SUCCESS) return names;
    for (const std::wstring& name : Names(key.Handle(), true)) names.push_back(win32::Cp1250FromWideLossy(name));
    return names;
}

std::vector<std::string> TRegistry::GetValueNames() {
    std::vector<std::string> names;
    Target target;
    Key key;
    if (!Current(target) || key.Open(RootHandle(rootKey_), target.path, KEY_READ) != ERROR_SUCCESS) return names;
    for (const std::wstring& name : Names(key.Handle(), false)) names.push_back(win32::Cp1250FromWideLossy(name));
    return names;
}

bool TRegistry::HasSubKeys() { return !GetKeyNames().empty(); }

// --- TRegIniFile ---------------------------------------------------------------------

TRegIniFile::TRegIniFile(const std::string& fileName) : fileName_(fileName) { OpenKey(fileName, true); }

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
    Target target;
    Key key;
    RawValue value;
    if (!Resolve(section, target) || key.Open(RootHandle(rootKey_), target.path, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
        !QueryValue(key.Handle(), win32::WideFromCp1250(ident), value))
        return def;
    return ReadStringAt(target, ident);
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    if (!section.empty()) CreateKey(section);
    Target target;
    if (!Resolve(section, target)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", ident));
    WriteAt(target, ident, ValueType::String, regvalue::StringData(value));
}

std::int32_t TRegIniFile::ReadInteger(const std::string& section, const std::string& ident, std::int32_t def) {
    Target target;
    Key key;
    RawValue value;
    if (!Resolve(section, target) || key.Open(RootHandle(rootKey_), target.path, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
        !QueryValue(key.Handle(), win32::WideFromCp1250(ident), value) || value.type != ValueType::Number32 || value.data.size() != 4)
        return def;
    return regvalue::Number32Of(value.data);
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, std::int32_t value) {
    if (!section.empty()) CreateKey(section);
    Target target;
    if (!Resolve(section, target)) throw ERegistryException(regvalue::Message("Failed to set data for '%s'", ident));
    WriteAt(target, ident, ValueType::Number32, regvalue::Number32Data(value));
}

// Windows writes its registry itself.
void FlushRegistry() {}

RegistrySaveBatch::RegistrySaveBatch() = default;
RegistrySaveBatch::~RegistrySaveBatch() = default;

void DiscardUnsavedRegistryChanges() {}  // every change is the system's at once

}  // namespace plat
