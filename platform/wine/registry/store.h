// The registry files of the process: each loaded once and shared, reloaded when it changed on
// disk while it holds no unsaved change, saved atomically.
//
// Every change goes through Change(), which refuses it while a wineserver holds the prefix
// and records it, so that a save that finds the file changed by another process meanwhile
// reloads the file and replays the changes on top of it instead of losing either side.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#include "platform/wine/registry/hive.h"

namespace plat::reg {

enum class HiveKind { User, Machine };

class HiveFile {
public:
    HiveFile(std::string path, HiveKind kind);

    const std::string& Path() const { return path_; }
    // The loaded tree, reloaded first when the file changed and nothing is unsaved.
    // Raises ERegistryException, naming the file and the reason, when the file cannot be
    // read or is not a registry file. A file that does not exist is an empty one.
    Hive& Get();
    // Applies op to the tree and records it. Raises ERegistryBusy while a wineserver holds
    // the prefix.
    void Change(const std::function<void(Hive&)>& op);
    bool Dirty() const { return !journal_.empty(); }
    // Writes beside the file and renames over it. Raises ERegistryBusy when it cannot.
    void Save();
    // Forgets the changes that are not saved: the file is read again when next used.
    void Discard();

private:
    struct Identity {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        bool operator==(const Identity&) const = default;
    };
    static Identity IdentityOf(const struct stat& st);
    Identity CurrentIdentity() const;
    void Load();
    void CheckPrefixFree() const;

    std::string path_;
    HiveKind kind_;
    std::unique_ptr<Hive> hive_;
    Identity loaded_;
    std::vector<std::function<void(Hive&)>> journal_;
};

// The files that a host has loaded, by path.
class HiveTable {
public:
    // What a process does at its end: saves each file that holds changes, and reports a
    // failure on the error stream, since nobody is left to handle it.
    void SaveAtExit() noexcept;
    HiveFile& Of(const std::string& path, HiveKind kind);
    void DiscardAll();
    // Raises ERegistryBusy after trying every file, when one failed.
    void SaveAll();
    void Defer() { ++deferred_; }
    void Resume() { --deferred_; }
    bool Deferred() const { return deferred_ > 0; }

private:
    std::map<std::string, std::unique_ptr<HiveFile>> files_;
    int deferred_ = 0;
};

// user.reg or system.reg of a prefix folder (default: the prefix in use).
HiveFile& HiveOf(HiveKind kind, const std::string& prefixDir);
HiveFile& HiveOf(HiveKind kind);
// Saves every changed file; raises ERegistryBusy on the first that fails (the others are
// still tried).
void SaveAllHives();
void DiscardUnsavedHives();
// Saves held back for a batch of changes (nested batches count); SaveAllHives still saves.
void DeferSaves();
void ResumeSaves();
bool SavesDeferred();

}  // namespace plat::reg
