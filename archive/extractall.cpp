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
    const ExtractOptions& options;
    ExtractionReport& report;
    // Folders of the file entries so far, each with the outcome of making it.
    std::unordered_map<std::string, unzip::ExtractOutcome> madeFolders = {};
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
    void OnThreads(const std::vector<ZipEntry>& list) {
        std::vector<unzip::ExtractOutcome> results(list.size());
        std::vector<std::string> paths(list.size());
        std::vector<std::size_t> files;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (Prepare(list[i], paths[i], results[i]) == Prepared::FileReady) files.push_back(i);

        std::atomic<std::size_t> next{0};
        std::atomic<bool> failing{false};
        std::exception_ptr raised;
        auto work = [&] {
            try {
                auto decoder = std::make_unique<unzip::Decoder>();
                ArchiveHold hold(*decoder);
                for (std::size_t k = next++; k < files.size(); k = next++) {
                    const std::size_t i = files[k];
                    results[i] = decoder->ExtractEntry(archive.c_str(), paths[i].c_str(), 0, list[i]);
                }
            } catch (...) {
                if (!failing.exchange(true)) raised = std::current_exception();  // the first one
                next = files.size();  // the others stop too
            }
        };
        plat::RunInParallel(static_cast<unsigned>(std::min<std::size_t>(options.Threads, files.size())), work);
        currentDir.Restore();
        if (raised) std::rethrow_exception(raised);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (results[i].Result != unzip::ExtractOk) Fail(list[i], results[i]);
    }

    // Checks the name, takes the entry and makes its folders. A folder entry is then
    // done; a file entry is ready to be decoded to fullPath.
    Prepared Prepare(const ZipEntry& item, std::string& fullPath, unzip::ExtractOutcome& result) {
        using Why = unzip::FailureReason;
        if (item.NameUndecodable) return Refuse(result, Why::UndecodableName);
        if (!IsSafeEntryName(item.Name)) return Refuse(result, Why::UnsafeName);
        if (item.Overlaps) return Refuse(result, Why::Overlap);
        fullPath = target + item.Name;
        if (fullPath.size() > MaxPath) return Refuse(result, Why::PathTooLong);
        if (report.Names.size() >= options.NameLimit) return Refuse(result, Why::TableFull);
        report.Names.push_back(fullPath);
        if (options.Listener) options.Listener->EntryTaken(fullPath);
        if (fullPath.back() == '\\') {
            MakeFolders(fullPath, result);
            return Prepared::FolderDone;
        }
        // Each folder is made (and looked up) once, so that the engine never has to make
        // and enter it. Below the target no link is followed: an entry that meets one fails.
        const std::string_view folder = plat::FolderPart(fullPath);
        auto [made, first] = madeFolders.try_emplace(std::string(folder));
        if (first) MakeFolders(folder, made->second);
        result = made->second;
        return result.Result == unzip::ExtractOk ? Prepared::FileReady : Prepared::Failed;
    }

    static Prepared Refuse(unzip::ExtractOutcome& result, unzip::FailureReason why) {
        result = unzip::Because(why);
        return Prepared::Failed;
    }

    // The folders up to path, below the target; a failure with the host's reason.
    void MakeFolders(std::string_view path, unzip::ExtractOutcome& result) const {
        plat::HostFailureWatch hostFailures;
        if (plat::MakeFoldersBelow(target, path) == plat::IoOk) return;
        result = unzip::Because(unzip::FailureReason::FolderNotMade);
        result.Host = hostFailures.Last();
    }

    void Fail(const ZipEntry& item, const unzip::ExtractOutcome& result) {
        report.Failed.push_back(
            {.Name = item.Name, .Result = result.Result, .Reason = result.Reason, .Host = result.Host});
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

// The extraction of a listed archive into target (with its trailing backslash).
ExtractionReport ExtractFrom(std::string_view archivePath, const std::vector<ZipEntry>& list, bool damaged,
                             const std::string& target, const ExtractOptions& options) {
    ExtractionReport report;
    report.Names.reserve(std::min(list.size(), options.NameLimit));
    if (!list.empty()) {
        Extraction run{std::string(archivePath), target, options, report};
        if (options.Threads <= 1)
            run.InOrder(list);
        else
            run.OnThreads(list);
    }
    if (damaged) {
        const unzip::ExtractOutcome why = unzip::Because(unzip::FailureReason::DirectoryDamaged);
        report.Failed.push_back({.Name = "", .Result = why.Result, .Reason = why.Reason});
    }
    return report;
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

ExtractionReport ExtractAll(std::string_view archivePath, std::string_view targetFolder,
                            const ExtractOptions& options) {
    const std::string target = WithBackslash(targetFolder);
    MakeFolderPath(target);
    std::vector<ZipEntry> list;
    const bool damaged = ListEntries(archivePath, list) == ListResult::Damaged;
    return ExtractFrom(archivePath, list, damaged, target, options);
}

ExtractionReport ExtractListed(std::string_view archivePath, const std::vector<ZipEntry>& list, ListResult listed,
                               std::string_view targetFolder, const ExtractOptions& options) {
    const std::string target = WithBackslash(targetFolder);
    MakeFolderPath(target);
    return ExtractFrom(archivePath, list, listed == ListResult::Damaged, target, options);
}

}  // namespace ziparchive
