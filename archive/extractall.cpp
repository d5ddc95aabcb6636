// Extract-all over the directory walk and the single-entry engine.
#include "archive/extractall.h"

#include <algorithm>

#include "archive/entryname.h"
#include "archive/zipread.h"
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

std::string_view FolderOf(std::string_view path) { return path.substr(0, path.rfind('\\') + 1); }

}  // namespace

void ListEntries(std::string_view archivePath, std::vector<ListedEntry>& list) {
    if (!DetectArchive(archivePath)) return;
    ZipEntry entry;
    for (int result = OpenFirstEntry(archivePath, entry); result == WalkEntry; result = ReadNextEntry(entry))
        list.push_back({entry.Name, entry.HeaderOffset});
    CloseDirectory(entry);
}

std::vector<FailedEntry> ExtractAll(std::string_view archivePath, std::string_view targetFolder,
                                    std::span<std::string> namesTable, std::int32_t limit,
                                    std::int32_t& count, std::string& currentItem) {
    std::vector<FailedEntry> failed;
    CurrentDirKeeper currentDir;
    std::string target(targetFolder);
    if (!target.empty() && target.back() != '\\') target += '\\';
    const std::int32_t lastSlot =
        std::min<std::int64_t>(limit, static_cast<std::int64_t>(namesTable.size()) - 1);

    MakeFolderPath(target);
    std::vector<ListedEntry> list;
    ListEntries(archivePath, list);
    if (list.empty()) return failed;

    const std::string archive(archivePath);
    std::string madeFolder;  // the folder made for the previous file entry
    for (const ListedEntry& item : list) {
        if (!IsSafeEntryName(item.Name)) {
            failed.push_back({item.Name, UnsafeNameResult});
            continue;
        }
        const std::string fullPath = target + item.Name;
        if (fullPath.size() > MaxPath) {
            failed.push_back({item.Name, PathTooLongResult});
            continue;
        }
        if (count < 0 || count >= lastSlot) {
            failed.push_back({item.Name, TableFullResult});
            continue;
        }
        ++count;
        namesTable[count] = fullPath;
        currentItem = fullPath;

        if (fullPath.back() == '\\') {
            MakeFolderPath(fullPath);
            if (!IsFolder(std::string_view(fullPath).substr(0, fullPath.size() - 1)))
                failed.push_back({item.Name, FolderNotMadeResult});
            continue;
        }
        // Files of one folder usually follow each other: make their folder once.
        const std::string_view folder = FolderOf(fullPath);
        if (folder != madeFolder) {
            MakeFolderPath(folder);
            madeFolder = folder;
        }
        const int result = unzip::ExtractEntry(archive.c_str(), fullPath.c_str(), 0,
                                               static_cast<std::int32_t>(item.HeaderOffset), 0, 0);
        if (result != unzip::ExtractOk) failed.push_back({item.Name, result});
        currentDir.Restore();
    }
    return failed;
}

}  // namespace ziparchive
