// Extract-all over the directory walk and the single-entry engine.
#include "archive/extractall.h"

#include <algorithm>
#include <unordered_map>

#include "archive/entryname.h"
#include "archive/folder_path.h"
#include "archive/zipread.h"
#include "platform/io_error.h"
#include "platform/no_follow.h"
#include "platform/pathtext.h"
#include "platform/winpath.h"
#include "unzip/unzip.h"

namespace ziparchive {

namespace {

// The engine enters the folders it makes; the current directory is put back after each
// entry so that a relative archive path keeps reaching the archive.
class CurrentDirKeeper {
public:
    CurrentDirKeeper() : saved_(plat::GetCurrentDir()) {}
    ~CurrentDirKeeper() { Restore(); }
    CurrentDirKeeper(const CurrentDirKeeper&) = delete;
    CurrentDirKeeper& operator=(const CurrentDirKeeper&) = delete;
    void Restore() {
        if (plat::GetCurrentDir() != saved_) plat::SetCurrentDir(saved_);
    }

private:
    std::string saved_;
};

// One extract-all run over a listed archive.
struct Extraction {
    const std::string archive;
    const std::string& target;
    std::span<std::string> slots;  // the usable part of the names table, slot 0 included
    std::int32_t& count;
    std::string& currentItem;
    std::vector<FailedEntry>& failed;
    // Folders of the file entries so far, each with the result of making it.
    std::unordered_map<std::string, int> madeFolders = {};
    CurrentDirKeeper currentDir = {};

    void Handle(const ListedEntry& item) {
        if (!IsSafeEntryName(item.Name)) return Fail(item, UnsafeNameResult);
        const std::string fullPath = target + item.Name;
        if (fullPath.size() > MaxPath) return Fail(item, PathTooLongResult);
        if (count < 0 || count >= static_cast<std::int64_t>(slots.size()) - 1) return Fail(item, TableFullResult);
        ++count;
        slots[count] = fullPath;
        currentItem = fullPath;
        if (fullPath.back() == '\\')
            MakeFolder(item, fullPath);
        else
            ExtractFile(item, fullPath);
    }

    // Below the target no link is followed: an entry that meets one fails.
    void MakeFolder(const ListedEntry& item, std::string_view fullPath) {
        if (plat::MakeFoldersBelow(target, fullPath) != plat::IoOk) Fail(item, FolderNotMadeResult);
    }

    void ExtractFile(const ListedEntry& item, const std::string& fullPath) {
        // Each folder is made (and looked up) once, so that the engine never has to make
        // and enter it.
        const std::string_view folder = plat::FolderPart(fullPath);
        auto [made, first] = madeFolders.try_emplace(std::string(folder), plat::IoOk);
        if (first) made->second = plat::MakeFoldersBelow(target, folder);
        if (made->second != plat::IoOk) return Fail(item, FolderNotMadeResult);
        const int result = unzip::ExtractEntry(archive.c_str(), fullPath.c_str(), 0,
                                               static_cast<std::int32_t>(item.HeaderOffset), 0, 0);
        currentDir.Restore();
        if (result != unzip::ExtractOk) Fail(item, result);
    }

    void Fail(const ListedEntry& item, int result) { failed.push_back({item.Name, result}); }
};

}  // namespace

ListResult ListEntries(std::string_view archivePath, std::vector<ListedEntry>& list) {
    if (!DetectArchive(archivePath)) return ListResult::NotArchive;
    ZipEntry entry;
    for (int result = OpenFirstEntry(archivePath, entry); result == WalkEntry; result = ReadNextEntry(entry))
        list.push_back({entry.Name, entry.HeaderOffset});
    CloseDirectory(entry);
    return entry.EndReached ? ListResult::Complete : ListResult::Damaged;
}

std::vector<FailedEntry> ExtractAll(std::string_view archivePath, std::string_view targetFolder,
                                    std::span<std::string> namesTable, std::int32_t limit,
                                    std::int32_t& count, std::string& currentItem) {
    std::string target(targetFolder);
    if (!target.empty() && target.back() != '\\') target += '\\';
    const auto lastSlot = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(limit, 0, static_cast<std::int64_t>(namesTable.size()) - 1));

    MakeFolderPath(target);
    std::vector<ListedEntry> list;
    const bool damaged = ListEntries(archivePath, list) == ListResult::Damaged;
    std::vector<FailedEntry> failed;
    if (!list.empty()) {
        Extraction run{std::string(archivePath), target, namesTable.first(lastSlot + 1), count, currentItem, failed};
        for (const ListedEntry& item : list) run.Handle(item);
    }
    if (damaged) failed.push_back({.Name = "", .Result = DamagedDirectoryResult, .DirectoryDamaged = true});
    return failed;
}

}  // namespace ziparchive
