#include "tools/kxzip/commands.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "archive/extractall.h"
#include "archive/zipread.h"
#include "platform/file.h"
#include "platform/host_failure.h"
#include "platform/winpath.h"
#include "tools/kxzip/hostpaths.h"
#include "unzip/decoder.h"

namespace kxzip {

namespace {

using namespace ziparchive;

void Fail(const std::string& shownName, const char* what) {
    std::fprintf(stderr, "kxzip: %s: %s\n", shownName.c_str(), what);
}

// Whether the walk can start: an archive without entries is fine, a file that is not an
// archive or whose directory cannot be found is an error (reported here).
bool CanWalk(const std::string& archive, const std::string& shownName) {
    ZipEntry entry;
    const int first = OpenFirstEntry(archive, entry);
    if (first == WalkNoDirectory) return true;  // no entries at all
    if (!DetectArchive(archive)) {
        Fail(shownName, "not a ZIP archive");
        return false;
    }
    if (first == WalkUnreadable) {
        Fail(shownName, "cannot read the archive's central directory");
        return false;
    }
    return true;
}

// A host folder for test extractions, removed with its content when done.
class ScratchFolder {
public:
    // A new folder of a random name (create_directory answers false for one that exists).
    ScratchFolder() {
        std::error_code ec;
        const auto base = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        std::mt19937_64 random{std::random_device{}()};
        for (int attempt = 0; attempt < 100 && host_.empty(); ++attempt) {
            const auto folder = base / ("kxzip-" + std::to_string(random() % 1000000000000u));
            if (std::filesystem::create_directory(folder, ec)) host_ = folder.string();
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!host_.empty()) std::filesystem::remove_all(host_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Host() const { return host_; }

private:
    std::string host_;
};

// A walk that stopped before the end signature lost the entries behind the damage.
bool ReportDamage(const ZipEntry& entry, const std::string& shownName, unsigned entries, bool empty) {
    if (entry.EndReached || empty) return false;
    std::fprintf(stderr, "kxzip: %s: central directory damaged after %u entries\n", shownName.c_str(), entries);
    return true;
}

}  // namespace

int List(const std::string& archive, const std::string& shownName) {
    if (!CanWalk(archive, shownName)) return ExitError;
    ZipEntry entry;
    unsigned entries = 0;
    int r = OpenFirstEntry(archive, entry);
    const bool empty = r == WalkNoDirectory;
    for (; r == WalkEntry; r = ReadNextEntry(entry), ++entries)
        std::printf("%u %u %u %08x %s\n", entry.Method, entry.Size, entry.PackedSize, entry.Crc,
                    Printable(entry.Name).c_str());
    return ReportDamage(entry, shownName, entries, empty) ? ExitEntriesFailed : ExitOk;
}

int Test(const std::string& archive, const std::string& shownName) {
    if (!CanWalk(archive, shownName)) return ExitError;
    ScratchFolder scratch;
    const auto folder = scratch.Host().empty() ? std::nullopt : ToWindows(scratch.Host());
    if (!folder) {
        Fail(shownName, "cannot make a scratch folder");
        return ExitError;
    }
    // Every entry goes to a file named by its position, so that its name plays no part.
    std::vector<ListedEntry> entries;
    const bool damaged = ListEntries(archive, entries) == ListResult::Damaged;
    bool allOk = true;
    unsigned index = 0;
    for (const ListedEntry& entry : entries) {
        const bool isFolder = !entry.Name.empty() && entry.Name.back() == '\\';
        const std::string output = *folder + "\\" + std::to_string(index++) + (isFolder ? "\\" : "");
        // Refused as extraction refuses them: no decoding would make them extractable.
        const int result = entry.NameUndecodable ? UndecodableNameResult
                           : entry.Overlaps      ? OverlapResult
                                                 : unzip::ThisThreadDecoder().ExtractEntry(
                                                       archive.c_str(), output.c_str(), 0, RecordOf(entry));
        std::printf("%d %s\n", result, Printable(entry.Name).c_str());
        if (result != unzip::ExtractOk) allOk = false;
        if (!isFolder) plat::RemoveFile(output);
    }
    ZipEntry walk;
    const bool empty = OpenFirstEntry(archive, walk) == WalkNoDirectory;
    if (damaged && !empty) {
        std::fprintf(stderr, "kxzip: %s: central directory damaged after %u entries\n", shownName.c_str(), index);
        allOk = false;
    }
    return allOk ? ExitOk : ExitEntriesFailed;
}

int Extract(const std::string& archive, const std::string& shownName, const std::string& folder, unsigned threads) {
    // The directory is read once: the listing answers what CanWalk asks, but for a file
    // that is not recognised as an archive.
    std::vector<ListedEntry> entries;
    int firstWalk = WalkNoDirectory;
    const ListResult listed = ListEntries(archive, entries, &firstWalk);
    if (listed == ListResult::NotArchive) {
        if (!CanWalk(archive, shownName)) return ExitError;
    } else if (firstWalk == WalkUnreadable) {
        Fail(shownName, "cannot read the archive's central directory");
        return ExitError;
    }
    std::vector<std::string> names(entries.size() + 1);
    std::int32_t count = 0;
    std::string current;
    plat::ClearHostFailure();
    const std::vector<FailedEntry> failed = ExtractListed(archive, entries, listed, folder, names,
                                                          static_cast<std::int32_t>(entries.size()), count, current,
                                                          threads);
    std::size_t failedEntries = 0;
    for (const FailedEntry& f : failed) {
        if (f.DirectoryDamaged) {
            std::fprintf(stderr, "kxzip: %s: central directory damaged after %zu entries\n", shownName.c_str(),
                         entries.size());
            continue;
        }
        std::printf("%d %s\n", f.Result, Printable(f.Name).c_str());
        ++failedEntries;
    }
    if (failedEntries > 0) {
        std::fprintf(stderr, "kxzip: %s: %zu of %zu entries failed\n", shownName.c_str(), failedEntries,
                     entries.size());
        // What the host said of the last path that failed.
        const std::string reason = plat::DescribeHostFailure();
        if (!reason.empty()) std::fprintf(stderr, "kxzip: %s\n", Printable(reason).c_str());
    }
    return failed.empty() ? ExitOk : ExitEntriesFailed;
}

}  // namespace kxzip
