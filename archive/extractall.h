// Extract-all: every entry of an archive into a target folder, recording the full path
// of each in the caller's names table (for the uninstall log).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/directory_walk.h"
#include "unzip/decoder.h"

namespace ziparchive {

struct FailedEntry {
    std::string Name;  // the entry's name in the archive (may be empty)
    int Result = 0;    // an ExtractResult, or UndecodableNameResult
    unzip::FailureReason Reason = unzip::FailureReason::None;  // what Result stands for here
    // Not an entry: the directory could not be read to its end, so the entries after
    // the damage were never reached. Name is empty.
    bool DirectoryDamaged = false;
    bool operator==(const FailedEntry&) const = default;
};

// Results of entries that ExtractAll refuses before handing them to the engine.
inline constexpr int UnsafeNameResult = unzip::ExtractBadData;     // would leave the target folder
inline constexpr int PathTooLongResult = unzip::ExtractWriteFailed;  // full path over MaxPath
inline constexpr int TableFullResult = unzip::ExtractWriteFailed;    // no slot left in the names table
inline constexpr int FolderNotMadeResult = unzip::ExtractWriteFailed;
inline constexpr int OverlapResult = unzip::ExtractBadData;  // data shared with another entry
// A name flagged as UTF-8 that is malformed or holds a character that Windows-1250
// lacks. None of the engine's codes says so: it has a number of its own, above theirs.
inline constexpr int UndecodableNameResult = 8;
// The result of the record that marks a damaged directory.
inline constexpr int DamagedDirectoryResult = unzip::ExtractBadData;

enum class ListResult {
    NotArchive,  // nothing listed
    Complete,    // every entry of the directory is listed
    Damaged,     // the walk stopped before the end of the directory
};

// Extracts every entry of archivePath below targetFolder (a "\" is added when it lacks
// one). Each entry that is handled takes the next slot: count grows by one, then
// namesTable[count] and currentItem receive its full path; slot 0 is never written and
// no slot above limit (nor beyond the table) is. Entries whose names cannot be decoded or
// are unsafe, or whose full path is too long, are neither recorded nor extracted. Works
// through every entry and answers those that failed, in directory order, followed by a
// DirectoryDamaged record when the directory is damaged. The process's current directory
// is the same afterwards. Raises plat::IoError as the engine and the walk do.
//
// With threads above 1, the names, the folders and the refused entries are handled first,
// in directory order, and the files' data is then decoded on that many threads, each with
// its own decoder; the table and the failures keep the directory's order.
std::vector<FailedEntry> ExtractAll(std::string_view archivePath, std::string_view targetFolder,
                                    std::span<std::string> namesTable, std::int32_t limit,
                                    std::int32_t& count, std::string& currentItem, unsigned threads = 1);

// ExtractAll over the entries that ListEntries has listed from archivePath (listed: its
// answer), so that a caller who needs the listing anyway reads the directory once.
std::vector<FailedEntry> ExtractListed(std::string_view archivePath, const std::vector<ZipEntry>& list,
                                       ListResult listed, std::string_view targetFolder,
                                       std::span<std::string> namesTable, std::int32_t limit,
                                       std::int32_t& count, std::string& currentItem, unsigned threads = 1);

// Appends the entries of the archive in directory order; nothing when it is not an
// archive. Ends where the walk ends (at the end of the directory or at damage). When the
// file is recognised as an archive, firstWalk (if given) receives the walk's first
// answer (a WalkResult of OpenFirstEntry).
ListResult ListEntries(std::string_view archivePath, std::vector<ZipEntry>& list, int* firstWalk = nullptr);

}  // namespace ziparchive
