// The registry's key operations over the Windows registry. Names go to the wide functions
// as UTF-16. Keys are opened for each call and closed at once. Windows saves on its own.
#include "platform/registry_keys.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace plat {
namespace regkeys {

namespace {

// The predefined keys keep their Windows numbers in our interface; Windows sign-extends
// them into handles.
::HKEY RootHandle(RegistryRoot root) {
    // Example: a root stored as 0x80000002 becomes negative as a LONG, then 0xFFFFFFFF80000002 as
    // a 64-bit handle, the same widening that Windows gives its predefined keys.
    return reinterpret_cast<::HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(static_cast<std::uint32_t>(root))));
}

// An open registry key, closed when it goes.
class Key {
public:
    Key() = default;
    // A key that was never opened keeps its null handle, and nothing is closed.
    ~Key() {
        if (handle_) ::RegCloseKey(handle_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // Returns the Windows status; the handle is usable only when the status is ERROR_SUCCESS.
    LONG Open(::HKEY parent, const std::wstring& path, REGSAM access) {
        return ::RegOpenKeyExW(parent, path.c_str(), 0, access, &handle_);
    }
    // Opens the key, first making it and any missing keys above it; disposition, when given, tells
    // a new key from an existing one.
    LONG Create(::HKEY parent, const std::wstring& path, DWORD* disposition = nullptr) {
        return ::RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE, nullptr, &handle_, disposition);
    }
    ::HKEY Handle() const { return handle_; }

private:
    ::HKEY handle_ = nullptr;
};

// Names of the subkeys (keys = true) or values of an open key, as UTF-16.
std::vector<std::wstring> Names(::HKEY key, bool keys) {
    std::vector<std::wstring> names;
    DWORD count = 0, longest = 0;
    // The count and the longest name length are asked for first, so the buffer can be sized once.
    const LONG info = keys ? ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr)
                           : ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                                &longest, nullptr, nullptr, nullptr);
    // A key that cannot be queried lists nothing.
    if (info != ERROR_SUCCESS) return names;
    // The lengths reported leave out the ending zero, hence the extra character.
    std::wstring buffer(longest + 1, L'\0');
    for (DWORD i = 0;; ++i) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LONG r = keys ? ::RegEnumKeyExW(key, i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr)
                            : ::RegEnumValueW(key, i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) {  // grown meanwhile
            // Example: a buffer of 11 grows to 278, and because --i cancels the loop's ++i, the
            // same index is tried again.
            buffer.resize(buffer.size() * 2 + 256);
            --i;
            continue;
        }
        // ERROR_NO_MORE_ITEMS ends the walk, and so does any other failure, keeping the names
        // already read.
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
    // The first call asks only for the type and the size, so the data buffer can be sized to fit.
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) return false;
    value.data.resize(size);
    for (;;) {
        size = static_cast<DWORD>(value.data.size());
        const LONG r = ::RegQueryValueExW(key, name.c_str(), nullptr, &value.type,
                                          reinterpret_cast<BYTE*>(value.data.data()), &size);
        if (r == ERROR_MORE_DATA) {
            // The value grew between calls: the buffer takes the new size and the read is repeated
            // until it fits.
            value.data.resize(size);
            continue;
        }
        if (r != ERROR_SUCCESS) return false;
        // The size written back may be smaller than the buffer, so the string is cut to the bytes
        // actually read.
        value.data.resize(size);
        return true;
    }
}

// Copies the values and subkeys of from into to, depth first: the one-call tree copy
// is missing from the oldest Windows versions that the installer runs on.
LONG CopyTree(::HKEY from, ::HKEY to) {
    for (const std::wstring& name : Names(from, false)) {
        RawValue value;
        // A value that cannot be read is skipped, while a failed write stops the copy with its
        // status.
        if (!QueryValue(from, name, value)) continue;
        const LONG r = ::RegSetValueExW(to, name.c_str(), 0, value.type,
                                        reinterpret_cast<const BYTE*>(value.data.data()), static_cast<DWORD>(value.data.size()));
        if (r != ERROR_SUCCESS) return r;
    }
    for (const std::wstring& name : Names(from, true)) {
        Key source, target;
        // A subkey that cannot be opened for reading is skipped, so a partly readable tree copies
        // whatever it can.
        if (source.Open(from, name, KEY_READ) != ERROR_SUCCESS) continue;
        if (const LONG r = target.Create(to, name); r != ERROR_SUCCESS) return r;
        if (const LONG r = CopyTree(source.Handle(), target.Handle()); r != ERROR_SUCCESS) return r;
    }
    return ERROR_SUCCESS;
}

// Deletes a key with its subkeys, depth first (RegDeleteKeyW refuses a key that has some).
LONG DeleteTree(::HKEY parent, const std::wstring& path) {
    {
        // The block closes the key before RegDeleteKeyW runs, and subkeys are deleted first
        // through the parent's handle, so each key is empty when its turn comes.
        Key key;
        const LONG r = key.Open(parent, path, KEY_READ | KEY_WRITE);
        if (r != ERROR_SUCCESS) return r;
        for (const std::wstring& name : Names(key.Handle(), true))
            if (const LONG sub = DeleteTree(key.Handle(), name); sub != ERROR_SUCCESS) return sub;
    }
    return ::RegDeleteKeyW(parent, path.c_str());
}

// The key's path below its root, UTF-16.
std::wstring WidePath(const KeyName& key) {
    // Example: parts "Software" and "App" give L"Software\App"; no parts give an empty path, which
    // names the root itself.
    std::wstring path;
    for (const std::string& part : key.parts) {
        if (!path.empty()) path += L'\\';
        path += win32::WideFromCp1250(part);
    }
    return path;
}

// Opens without creating and returns the Windows status.
LONG OpenExisting(Key& opened, const KeyName& key, REGSAM access) {
    return opened.Open(RootHandle(key.root), WidePath(key), access);
}

std::vector<std::string> NamesOf(const KeyName& key, bool keys) {
    std::vector<std::string> names;
    Key opened;
    // A key that cannot be opened gives an empty list.
    if (OpenExisting(opened, key, KEY_READ) != ERROR_SUCCESS) return names;
    for (const std::wstring& name : Names(opened.Handle(), keys)) names.push_back(win32::Cp1250FromWideLossy(name));
    return names;
}

}  // namespace

// Only these three roots are accepted on Windows.
bool IsKnownRoot(RegistryRoot root) {
    return root == RegistryRoot::ClassesRoot || root == RegistryRoot::CurrentUser || root == RegistryRoot::LocalMachine;
}

// Names are compared in their wide form after folding case, so two spellings that differ only in
// case count as the same.
bool SameKeyName(std::string_view a, std::string_view b) {
    return win32::FoldWide(win32::WideFromCp1250(a)) == win32::FoldWide(win32::WideFromCp1250(b));
}

Opened Open(const KeyName& key, bool create) {
    Key opened;
    // Without create, only an existing key opens, and Opened::Created is never returned.
    if (!create) return OpenExisting(opened, key, KEY_READ) == ERROR_SUCCESS ? Opened::Existing : Opened::Failed;
    DWORD disposition = 0;
    if (opened.Create(RootHandle(key.root), WidePath(key), &disposition) != ERROR_SUCCESS) return Opened::Failed;
    // With create, the disposition tells a new key from one that already existed.
    return disposition == REG_CREATED_NEW_KEY ? Opened::Created : Opened::Existing;
}

bool Exists(const KeyName& key) {
    Key opened;
    return OpenExisting(opened, key, KEY_READ) == ERROR_SUCCESS;
}

// A key with no parts would be the root itself, which is refused rather than deleted.
bool Delete(const KeyName& key) {
    return !key.parts.empty() && DeleteTree(RootHandle(key.root), WidePath(key)) == ERROR_SUCCESS;
}

// The target is made when missing, together with its parents; a failure partway leaves in place
// whatever was already copied.
bool Copy(const KeyName& from, const KeyName& to) {
    Key source, target;
    return OpenExisting(source, from, KEY_READ) == ERROR_SUCCESS &&
           target.Create(RootHandle(to.root), WidePath(to)) == ERROR_SUCCESS &&
           CopyTree(source.Handle(), target.Handle()) == ERROR_SUCCESS;
}

// Only KEY_QUERY_VALUE is asked for; type and data are changed only on success.
bool ReadValue(const KeyName& key, const std::string& name, std::uint32_t& type, std::string& data) {
    Key opened;
    RawValue value;
    if (OpenExisting(opened, key, KEY_QUERY_VALUE) != ERROR_SUCCESS ||
        !QueryValue(opened.Handle(), win32::WideFromCp1250(name), value))
        return false;
    type = value.type;
    data = std::move(value.data);
    return true;
}

// The key must already exist, since a value is never written into a key made here.
bool WriteValue(const KeyName& key, const std::string& name, std::uint32_t type, const std::string& data) {
    Key opened;
    return OpenExisting(opened, key, KEY_SET_VALUE) == ERROR_SUCCESS &&
           ::RegSetValueExW(opened.Handle(), win32::WideFromCp1250(name).c_str(), 0, type,
                            reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

// False when the key or the value is missing.
bool DeleteValue(const KeyName& key, const std::string& name) {
    Key opened;
    return OpenExisting(opened, key, KEY_SET_VALUE) == ERROR_SUCCESS &&
           ::RegDeleteValueW(opened.Handle(), win32::WideFromCp1250(name).c_str()) == ERROR_SUCCESS;
}

std::vector<std::string> SubkeyNames(const KeyName& key) { return NamesOf(key, true); }
std::vector<std::string> ValueNames(const KeyName& key) { return NamesOf(key, false); }

// Every change above has already been made by a Windows call that returned, so there is nothing
// left to write here.
void SaveChanges() {}

}  // namespace regkeys

// Windows writes its registry itself.
void FlushRegistry() {}

RegistrySaveBatch::RegistrySaveBatch() = default;
RegistrySaveBatch::~RegistrySaveBatch() = default;

void DiscardUnsavedRegistryChanges() {}  // every change is the system's at once

}  // namespace plat
