#include "tools/kxzip/commands.h"

#include <cstdio>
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
    DirectoryWalk walk;
    const int first = OpenFirstEntry(archive, walk);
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

// Why an entry failed, beside its result code on the standard output.
void ExplainFailure(const std::string& name, unzip::FailureReason reason) {
    std::fprintf(stderr, "kxzip: %s: %s\n", Printable(name).c_str(), unzip::DescribeFailure(reason));
}

// A walk that stopped before the end signature lost the entries behind the damage.
bool ReportDamage(const DirectoryWalk& walk, const std::string& shownName, unsigned entries, bool empty) {
    if (walk.EndReached || empty) return false;
    std::fprintf(stderr, "kxzip: %s: central directory damaged after %u entries\n", shownName.c_str(), entries);
    return true;
}

}  // namespace

int List(const std::string& archive, const std::string& shownName) {
    if (!CanWalk(archive, shownName)) return ExitError;
    DirectoryWalk walk;
    unsigned entries = 0;
    int r = OpenFirstEntry(archive, walk);
    const bool empty = r == WalkNoDirectory;
    for (; r == WalkEntry; r = ReadNextEntry(walk), ++entries)
        std::printf("%u %u %u %08x %s\n", walk.Entry.Method, walk.Entry.Size, walk.Entry.PackedSize, walk.Entry.Crc,
                    Printable(walk.Entry.Name).c_str());
    return ReportDamage(walk, shownName, entries, empty) ? ExitEntriesFailed : ExitOk;
}

int Test(const std::string& archive, const std::string& shownName) {
    if (!CanWalk(archive, shownName)) return ExitError;
    // Every entry is decoded as extraction decodes it, its output only summed: its name
    // plays no part, and nothing is written.
    std::vector<ZipEntry> entries;
    const bool damaged = ListEntries(archive, entries) == ListResult::Damaged;
    bool allOk = true;
    unsigned index = 0;
    unzip::Decoder& decoder = unzip::ThisThreadDecoder();
    for (const ZipEntry& entry : entries) {
        ++index;
        // Refused as extraction refuses them: no decoding would make them extractable.
        const unzip::ExtractOutcome result =
            entry.NameUndecodable ? unzip::Because(unzip::FailureReason::UndecodableName)
            : entry.Overlaps      ? unzip::Because(unzip::FailureReason::Overlap)
                                  : decoder.TestEntry(archive.c_str(), entry);
        std::printf("%d %s\n", result.Result, Printable(entry.Name).c_str());
        if (result.Result != unzip::ExtractOk) {
            ExplainFailure(entry.Name, result.Reason);
            allOk = false;
        }
    }
    DirectoryWalk walk;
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
    std::vector<ZipEntry> entries;
    int firstWalk = WalkNoDirectory;
    const ListResult listed = ListEntries(archive, entries, &firstWalk);
    if (listed == ListResult::NotArchive) {
        if (!CanWalk(archive, shownName)) return ExitError;
    } else if (firstWalk == WalkUnreadable) {
        Fail(shownName, "cannot read the archive's central directory");
        return ExitError;
    }
    const std::vector<FailedEntry> failed =
        ExtractListed(archive, entries, listed, folder, {.Threads = threads}).Failed;
    std::size_t failedEntries = 0;
    std::string hostReason;  // what the host said of the last path that failed
    for (const FailedEntry& f : failed) {
        if (f.DirectoryDamaged()) {
            std::fprintf(stderr, "kxzip: %s: central directory damaged after %zu entries\n", shownName.c_str(),
                         entries.size());
            continue;
        }
        std::printf("%d %s\n", f.Result, Printable(f.Name).c_str());
        ExplainFailure(f.Name, f.Reason);
        if (!f.Host.Reason.empty()) hostReason = plat::Describe(f.Host);
        ++failedEntries;
    }
    if (failedEntries > 0) {
        std::fprintf(stderr, "kxzip: %s: %zu of %zu entries failed\n", shownName.c_str(), failedEntries,
                     entries.size());
        if (!hostReason.empty()) std::fprintf(stderr, "kxzip: %s\n", Printable(hostReason).c_str());
    }
    return failed.empty() ? ExitOk : ExitEntriesFailed;
}

}  // namespace kxzip
