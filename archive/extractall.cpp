// Extract-all over the directory walk and the single-entry engine.
#include "archive/extractall.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <unordered_map>

#include "archive/entryname.h"
#include "archive/folder_path.h"
#include "archive/zipread.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/no_follow.h"
#include "platform/parallel.h"
#include "platform/pathtext.h"
#include "platform/winpath.h"
#include "unzip/unzip.h"
#include "unzip/zip_layout.h"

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

// While alive, the decoder keeps the archive open from one entry to the next.
class ArchiveHold {
public:
    explicit ArchiveHold(unzip::Decoder& decoder) : decoder_(decoder) { decoder_.HoldArchive(true); }
    ~ArchiveHold() { decoder_.HoldArchive(false); }
    ArchiveHold(const ArchiveHold&) = delete;
    ArchiveHold& operator=(const ArchiveHold&) = delete;

private:
    unzip::Decoder& decoder_;
};

// What becomes of an entry before any data is decoded.
enum class Prepared { Failed, FolderDone, FileReady };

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

    // The entries one after the other, each finished before the next is looked at.
    void InOrder(const std::vector<ZipEntry>& list) {
        ArchiveHold hold(unzip::ThisThreadDecoder());
        for (const ZipEntry& item : list) {
            std::string fullPath;
            unzip::ExtractOutcome result;
            if (Prepare(item, fullPath, result) == Prepared::FileReady) {
                result = unzip::ThisThreadDecoder().ExtractEntry(archive.c_str(), fullPath.c_str(), 0, item);
                currentDir.Restore();
            }
            if (result.Result != unzip::ExtractOk) Fail(item, result);
        }
    }

    // Names, folders and refusals first, in the archive's order; then the files' data on
    // several threads, each with its own decoder; the failures in the archive's order.
    // The host's reason for a failure is kept per thread; each entry's is kept here and
    // noted again on this thread in the archive's order, so that the last one is the
    // last entry's as in the sequential run.
    void OnThreads(const std::vector<ZipEntry>& list, unsigned threads) {
        const plat::HostFailure before = plat::LastHostFailure();
        std::vector<unzip::ExtractOutcome> results(list.size());
        std::vector<plat::HostFailure> reasons(list.size());
        std::vector<std::string> paths(list.size());
        std::vector<std::size_t> files;
        for (std::size_t i = 0; i < list.size(); ++i) {
            plat::ClearHostFailure();
            if (Prepare(list[i], paths[i], results[i]) == Prepared::FileReady) files.push_back(i);
            reasons[i] = plat::LastHostFailure();
        }

        std::atomic<std::size_t> next{0};
        std::atomic<bool> failing{false};
        std::exception_ptr raised;
        auto work = [&] {
            try {
                auto decoder = std::make_unique<unzip::Decoder>();
                ArchiveHold hold(*decoder);
                for (std::size_t k = next++; k < files.size(); k = next++) {
                    const std::size_t i = files[k];
                    plat::ClearHostFailure();
                    results[i] = decoder->ExtractEntry(archive.c_str(), paths[i].c_str(), 0, list[i]);
                    if (results[i].Result != unzip::ExtractOk) reasons[i] = plat::LastHostFailure();
                }
            } catch (...) {
                if (!failing.exchange(true)) raised = std::current_exception();  // the first one
                next = files.size();  // the others stop too
            }
        };
        plat::RunInParallel(static_cast<unsigned>(std::min<std::size_t>(threads, files.size())), work);
        currentDir.Restore();
        if (raised) std::rethrow_exception(raised);
        plat::ClearHostFailure();
        if (!before.Reason.empty()) plat::NoteHostFailure(before.Path, before.Reason);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (results[i].Result == unzip::ExtractOk) continue;
            Fail(list[i], results[i]);
            if (!reasons[i].Reason.empty()) plat::NoteHostFailure(reasons[i].Path, reasons[i].Reason);
        }
    }

    // Checks the name, takes the entry's slot and makes its folders. A folder entry is
    // then done; a file entry is ready to be decoded to fullPath.
    Prepared Prepare(const ZipEntry& item, std::string& fullPath, unzip::ExtractOutcome& result) {
        using Why = unzip::FailureReason;
        if (item.NameUndecodable) return Refuse(result, {UndecodableNameResult, Why::UndecodableName});
        if (!IsSafeEntryName(item.Name)) return Refuse(result, {UnsafeNameResult, Why::UnsafeName});
        if (item.Overlaps) return Refuse(result, {OverlapResult, Why::Overlap});
        fullPath = target + item.Name;
        if (fullPath.size() > MaxPath) return Refuse(result, {PathTooLongResult, Why::PathTooLong});
        if (count < 0 || count >= static_cast<std::int64_t>(slots.size()) - 1)
            return Refuse(result, {TableFullResult, Why::TableFull});
        ++count;
        slots[count] = fullPath;
        currentItem = fullPath;
        if (fullPath.back() == '\\') {
            MakeFolder(fullPath, result);
            return Prepared::FolderDone;
        }
        // Each folder is made (and looked up) once, so that the engine never has to make
        // and enter it. Below the target no link is followed: an entry that meets one fails.
        const std::string_view folder = plat::FolderPart(fullPath);
        auto [made, first] = madeFolders.try_emplace(std::string(folder), plat::IoOk);
        if (first) made->second = plat::MakeFoldersBelow(target, folder);
        if (made->second != plat::IoOk) return Refuse(result, FolderNotMade);
        return Prepared::FileReady;
    }

    static constexpr unzip::ExtractOutcome FolderNotMade = {FolderNotMadeResult, unzip::FailureReason::FolderNotMade};

    static Prepared Refuse(unzip::ExtractOutcome& result, unzip::ExtractOutcome why) {
        result = why;
        return Prepared::Failed;
    }

    void MakeFolder(std::string_view fullPath, unzip::ExtractOutcome& result) const {
        if (plat::MakeFoldersBelow(target, fullPath) != plat::IoOk) result = FolderNotMade;
    }

    void Fail(const ZipEntry& item, unzip::ExtractOutcome result) {
        failed.push_back({.Name = item.Name, .Result = result.Result, .Reason = result.Reason});
    }
};

// Lays the entries out in file order: each entry's data may reach up to the next local
// header (or the directory). A local header holds the name as long as the directory's,
// and an extra field of any length. Entries at the same position, and an entry whose
// declared data (with no local extra field at all) already reaches the next header,
// overlap, and so does that next entry: its header stands inside other data.
void MarkDataLimits(std::vector<ZipEntry>& list, std::size_t first, std::uint64_t directoryStart) {
    std::vector<ZipEntry*> byOffset;
    for (std::size_t i = first; i < list.size(); ++i) byOffset.push_back(&list[i]);
    std::stable_sort(byOffset.begin(), byOffset.end(),
                     [](const ZipEntry* a, const ZipEntry* b) { return a->HeaderOffset < b->HeaderOffset; });
    for (std::size_t i = 0; i < byOffset.size(); ++i) {
        ZipEntry& entry = *byOffset[i];
        ZipEntry* next = i + 1 < byOffset.size() ? byOffset[i + 1] : nullptr;
        entry.DataLimit = next ? std::int64_t(next->HeaderOffset) : static_cast<std::int64_t>(directoryStart);
        const std::int64_t leastEnd =
            std::int64_t(entry.HeaderOffset) + unzip::layout::LocalLength + entry.NameLength + entry.PackedSize;
        if (leastEnd > entry.DataLimit) {
            entry.Overlaps = true;
            if (next) next->Overlaps = true;
        }
    }
}

std::string WithBackslash(std::string_view folder) {
    std::string target(folder);
    if (!target.empty() && target.back() != '\\') target += '\\';
    return target;
}

// The last slot of the names table that may be written.
std::int32_t LastSlot(std::span<std::string> namesTable, std::int32_t limit) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(limit, 0, static_cast<std::int64_t>(namesTable.size()) - 1));
}

// The extraction of a listed archive into target (with its trailing backslash).
std::vector<FailedEntry> ExtractFrom(std::string_view archivePath, const std::vector<ZipEntry>& list,
                                     bool damaged, const std::string& target, std::span<std::string> namesTable,
                                     std::int32_t lastSlot, std::int32_t& count, std::string& currentItem,
                                     unsigned threads) {
    std::vector<FailedEntry> failed;
    if (!list.empty()) {
        Extraction run{std::string(archivePath), target, namesTable.first(lastSlot + 1), count, currentItem, failed};
        if (threads <= 1)
            run.InOrder(list);
        else
            run.OnThreads(list, threads);
    }
    if (damaged)
        failed.push_back({.Name = "",
                          .Result = DamagedDirectoryResult,
                          .Reason = unzip::FailureReason::DirectoryDamaged,
                          .DirectoryDamaged = true});
    return failed;
}

}  // namespace

ListResult ListEntries(std::string_view archivePath, std::vector<ZipEntry>& list, int* firstWalk) {
    if (!DetectArchive(archivePath)) return ListResult::NotArchive;
    const std::size_t first = list.size();
    DirectoryWalk walk;
    const int opened = OpenFirstEntry(archivePath, walk);
    if (firstWalk) *firstWalk = opened;
    for (int result = opened; result == WalkEntry; result = ReadNextEntry(walk)) list.push_back(walk.Entry);
    CloseDirectory(walk);
    MarkDataLimits(list, first, walk.DirectoryStart);
    return walk.EndReached ? ListResult::Complete : ListResult::Damaged;
}

std::vector<FailedEntry> ExtractAll(std::string_view archivePath, std::string_view targetFolder,
                                    std::span<std::string> namesTable, std::int32_t limit,
                                    std::int32_t& count, std::string& currentItem, unsigned threads) {
    const std::string target = WithBackslash(targetFolder);
    const std::int32_t lastSlot = LastSlot(namesTable, limit);
    MakeFolderPath(target);
    std::vector<ZipEntry> list;
    const bool damaged = ListEntries(archivePath, list) == ListResult::Damaged;
    return ExtractFrom(archivePath, list, damaged, target, namesTable, lastSlot, count, currentItem, threads);
}

std::vector<FailedEntry> ExtractListed(std::string_view archivePath, const std::vector<ZipEntry>& list,
                                       ListResult listed, std::string_view targetFolder,
                                       std::span<std::string> namesTable, std::int32_t limit,
                                       std::int32_t& count, std::string& currentItem, unsigned threads) {
    const std::string target = WithBackslash(targetFolder);
    MakeFolderPath(target);
    return ExtractFrom(archivePath, list, listed == ListResult::Damaged, target, namesTable,
                       LastSlot(namesTable, limit), count, currentItem, threads);
}

}  // namespace ziparchive
