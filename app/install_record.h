// The install record "uninstall.rec", beside the uninstall log in the install folder:
// what this install made and wrote, so that its removal can tell the user's changes from
// its own. The uninstall log keeps its own format; this file adds what the log cannot
// say: the size and CRC-32 of every file written, the folders and registry keys that did
// not exist before, the shortcuts really written, and whether the install finished.
//
// Windows-1250 lines ending with CR LF, fields separated by tabs:
//   Kodrix install record 1
//   folder <path\>                  a folder made by the install, outermost first
//   file <size> <crc, 8 hex> <path>
//   key HKCU <path>                 a registry key made by the install, outermost first
//   link <size> <crc, 8 hex> <path>   a shortcut as it was written
//   finished
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_digest.h"
#include "app/uninstall_log.h"

namespace app {

// The most a record can hold: the log's names again, with their sizes and sums.
inline constexpr std::size_t MaxRecordBytes = 2 * MaxLogBytes;

struct RecordedFile {
    std::string Path;
    FileDigest Digest;
    bool operator==(const RecordedFile&) const = default;
};

struct InstallRecord {
    std::vector<std::string> Folders;  // outermost first
    std::vector<RecordedFile> Files;
    std::vector<std::string> Keys;     // below HKEY_CURRENT_USER, outermost first
    std::vector<RecordedFile> Links;
    bool Finished = false;
    bool operator==(const InstallRecord&) const = default;
};

// Each line goes to the file as it is added, so that an install that stops part way
// leaves a record of what it did up to there.
class InstallRecordWriter {
public:
    // Creates or replaces the file and writes its first line. Raises plat::IoError.
    void Create(std::string_view winPath);
    void AddFolder(const std::string& path);
    void AddFile(const RecordedFile& file);
    void AddKey(const std::string& path);
    void AddLink(const RecordedFile& link);
    void Finish();  // the last line; closes the file
    void Close();   // without the finish mark

private:
    TextFile file_;
};

// The record in lines; nullopt when a line is not one of the forms above (the caller
// decides what each path may be).
std::optional<InstallRecord> ParseInstallRecord(const std::vector<std::string>& lines);

}  // namespace app
