// Extract-all: every entry of an archive into a target folder, reporting the full path
// of each (for the uninstall log) and the failures with their reasons.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/directory_walk.h"
#include "unzip/decoder.h"

namespace ziparchive {

struct FailedEntry {
    std::string Name;  // the entry's name in the archive (empty for the directory's damage)
    int Result = 0;    // an ExtractResult, or unzip::UndecodableNameResult
    unzip::FailureReason Reason = unzip::FailureReason::None;  // what Result stands for here
    plat::HostFailure Host = {};  // the path and the host's reason, for a failed write or read
    bool operator==(const FailedEntry&) const = default;

    // Not an entry: the directory could not be read to its end, so the entries after
    // the damage were never reached.
    bool DirectoryDamaged() const { return Reason == unzip::FailureReason::DirectoryDamaged; }
};

// What an extract-all run did.
struct ExtractionReport {
    // The full path of each entry taken, in directory order: every entry but those refused
    // for their names or the limit, including those that then failed.
    std::vector<std::string> Names;
    // The entries that failed, in directory order, followed by a record for a damaged
    // directory.
    std::vector<FailedEntry> Failed;
};

// Told of each entry as extract-all takes it, before its data is decoded: a window shows
// the entry in hand, and a caller whose run an exception cuts short knows what was made
// (the last entry taken is the one that was in hand).
class ExtractionListener {
public:
    virtual void EntryTaken(const std::string& fullPath) = 0;

protected:
    ~ExtractionListener() = default;
};

struct ExtractOptions {
    // Entries beyond this many are refused (TableFull) and leave nothing behind.
    std::size_t NameLimit = SIZE_MAX;
    // Above 1, the names, the folders and the refused entries are handled first, in
    // directory order, and the files' data is then decoded on that many threads, each
    // with its own decoder; the report keeps the directory's order.
    unsigned Threads = 1;
    ExtractionListener* Listener = nullptr;
};

enum class ListResult {
    NotArchive,  // nothing listed
    Complete,    // every entry of the directory is listed
    Damaged,     // the walk stopped before the end of the directory
};

// Extracts every entry of archivePath below targetFolder (a "\" is added when it lacks
// one). Entries whose names cannot be decoded or are unsafe, whose full path is too
// long, or that come beyond the limit, are neither taken nor extracted. Works through
// every entry. The process's current directory is the same afterwards. Raises
// plat::IoError as the engine and the walk do.
ExtractionReport ExtractAll(std::string_view archivePath, std::string_view targetFolder,
                            const ExtractOptions& options = {});

// ExtractAll over the entries that ListEntries has listed from archivePath (listed: its
// answer), so that a caller who needs the listing anyway reads the directory once.
ExtractionReport ExtractListed(std::string_view archivePath, const std::vector<ZipEntry>& list, ListResult listed,
                               std::string_view targetFolder, const ExtractOptions& options = {});

// Appends the entries of the archive in directory order; nothing when it is not an
// archive. Ends where the walk ends (at the end of the directory or at damage). When the
// file is recognised as an archive, firstWalk (if given) receives the walk's first
// answer (a WalkResult of OpenFirstEntry).
ListResult ListEntries(std::string_view archivePath, std::vector<ZipEntry>& list, int* firstWalk = nullptr);

}  // namespace ziparchive
