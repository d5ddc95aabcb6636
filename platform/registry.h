// The registry of the prefix, through the classes the installer uses: TRegistry and TRegIniFile.
//
// Three roots: HKEY_CURRENT_USER lives in <prefix>/user.reg, HKEY_LOCAL_MACHINE in
// <prefix>/system.reg, and HKEY_CLASSES_ROOT is the view of HKLM\Software\Classes (reads and
// writes under HKCR go there). Texts across this interface (key paths, value names, string
// data) are Windows-1250 bytes; the store keeps them as the Unicode text they stand for.
//
// Each registry file is loaded once per process and shared by all objects (reloaded when it
// changed on disk and holds no unsaved change). Writes change the loaded copy; with LazyWrite
// on (the default) the file is saved when the key is closed or the object is destroyed, with
// LazyWrite off after every write. Saves are atomic. While a wineserver holds the prefix
// every write is refused with ERegistryBusy, since Wine would overwrite the files.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/error.h"

namespace plat {

// The three roots, with the numbers that Windows gives their handles.
enum class RegistryRoot : std::uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
};

// Registry value types as stored, with the numbers that registry files and Windows use.
namespace ValueType {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t String = 1;             // text
inline constexpr std::uint32_t ExpandableString = 2;   // text with %VARIABLES%
inline constexpr std::uint32_t Binary = 3;
inline constexpr std::uint32_t Number32 = 4;           // little-endian 32 bits
inline constexpr std::uint32_t StringList = 7;         // texts, each ending in a zero
}  // namespace ValueType

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// Registry errors: "Failed to set data for '%s'", "Failed to get data for '%s'",
// "Invalid data type for '%s'", "Failed to create key %s", ...
class ERegistryException : public Error {
public:
    using Error::Error;
};

// A write refused because a running wineserver holds the prefix (or the file cannot be saved
// for another reason); the message says what to do.
class ERegistryBusy : public ERegistryException {
public:
    using ERegistryException::ERegistryException;
};

namespace reg { class Hive; }

class TRegistry {
public:
    TRegistry();  // root HKEY_CURRENT_USER, no key open, LazyWrite on
    virtual ~TRegistry();  // closes the key; a failed save here is kept for the next flush
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    RegistryRoot RootKey() const { return rootKey_; }
    void SetRootKey(RegistryRoot root);  // closes the open key
    // Path of the open key below the root, without a leading backslash ("" when none open).
    const std::string& CurrentPath() const { return currentPath_; }
    bool HasCurrentKey() const { return open_; }

    bool LazyWrite = true;

    // A path with a leading backslash is absolute from the root; otherwise it is relative to
    // the open key (or the root when none is open). A trailing backslash is ignored. On
    // success the key becomes the open key (the previous one is closed first).
    bool OpenKey(const std::string& key, bool canCreate);
    bool OpenKeyReadOnly(const std::string& key);
    // Closes the open key; with LazyWrite, saves the changed files (raises ERegistryBusy when
    // that fails).
    void CloseKey();

    bool KeyExists(const std::string& key);
    bool CreateKey(const std::string& key);  // raises "Failed to create key %s"
    bool DeleteKey(const std::string& key);  // with all its subkeys
    // Copies oldName with its values and subkeys to newName (a key of that name must not
    // exist) and deletes oldName when deleteOld. Nothing happens when oldName is absent.
    void MoveKey(const std::string& oldName, const std::string& newName, bool deleteOld);

    // Values of the open key; the empty name is the default value.
    bool ValueExists(const std::string& name);
    bool DeleteValue(const std::string& name);
    TRegDataType GetDataType(const std::string& name);  // rdUnknown when absent
    // An absent key or value reads as "", a value that is not text raises
    // "Invalid data type for '%s'".
    std::string ReadString(const std::string& name);
    void WriteString(const std::string& name, const std::string& value);  // REG_SZ
    // Absent: "Failed to get data for '%s'"; not a REG_DWORD: "Invalid data type for '%s'".
    std::int32_t ReadInteger(const std::string& name);
    void WriteInteger(const std::string& name, std::int32_t value);  // REG_DWORD
    // Raw access: any type, data as stored (REG_SZ is UTF-16LE with its terminating zero).
    bool ReadRaw(const std::string& name, std::uint32_t& type, std::string& data);
    void WriteRaw(const std::string& name, std::uint32_t type, const std::string& data);

    std::vector<std::string> GetKeyNames();
    std::vector<std::string> GetValueNames();
    bool HasSubKeys();

protected:
    void Flush();  // saves changed files now; raises ERegistryBusy on failure

private:
    struct Target;
    bool Resolve(const std::string& key, Target& target) const;
    bool Current(Target& target) const;
    void Changed();  // a write went through: saves now unless LazyWrite
    std::string ReadStringAt(const Target& target, const std::string& name);
    void WriteAt(const Target& target, const std::string& name, std::uint32_t type, std::string data);

    RegistryRoot rootKey_ = RegistryRoot::CurrentUser;
    bool open_ = false;
    std::string currentPath_;  // Windows-1250, components joined by '\'
    bool touched_ = false;  // changed a file since the last save

    friend class TRegIniFile;
};

// A registry key whose subkeys are sections and whose values are entries.
class TRegIniFile : public TRegistry {
public:
    // Opens (creating it if absent) fileName under HKEY_CURRENT_USER.
    explicit TRegIniFile(const std::string& fileName);

    const std::string& FileName() const { return fileName_; }
    using TRegistry::ReadInteger;
    using TRegistry::ReadString;
    using TRegistry::WriteInteger;
    using TRegistry::WriteString;
    // The string value ident of subkey section ("" = the key itself); def when the subkey
    // cannot be opened or the value does not exist.
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def);
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    std::int32_t ReadInteger(const std::string& section, const std::string& ident, std::int32_t def);
    void WriteInteger(const std::string& section, const std::string& ident, std::int32_t value);

protected:
    // As the base class does by default, no key open; for derived classes that pick the root.
    TRegIniFile() = default;
    std::string fileName_;
};

// Saves every changed registry file of the process; raises ERegistryBusy on failure.
void FlushRegistry();

// While one lives, closing a key or a write with LazyWrite off saves nothing: the changes
// stay in the process until FlushRegistry(), which saves each changed file once. For work
// that writes many keys as one unit (an install, its undo, an uninstall), which would
// otherwise rewrite a whole registry file for each key. Its end saves nothing either: a
// failed unit discards what it did not save (DiscardUnsavedRegistryChanges). Nests.
class RegistrySaveBatch {
public:
    RegistrySaveBatch();
    ~RegistrySaveBatch();
    RegistrySaveBatch(const RegistrySaveBatch&) = delete;
    RegistrySaveBatch& operator=(const RegistrySaveBatch&) = delete;
};
// Forgets the changes that could not be saved (they never reached the registry files);
// nothing to do where every change reaches the system at once.
void DiscardUnsavedRegistryChanges();

// Reads the registry files of the prefix in use (each file is read once and kept), so that
// a damaged one is found before anything is changed. Raises ERegistryException naming the
// file and the reason when one cannot be read or is not a registry file.
void LoadRegistry();

}  // namespace plat
