#include "app/payload_archive.h"

#include <algorithm>
#include <iterator>

#include "app/case_fold.h"
#include "app/extract_failure.h"
#include "app/file_error.h"
#include "app/formatted.h"
#include "app/install_error.h"
#include "app/safety_texts.h"
#include "app/texts.h"
#include "archive/entryname.h"
#include "platform/file.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"

namespace app {

namespace {

// An archive of no entries is its end record alone ("PK\5\6", no comment), which the
// directory walk does not take for an archive.
bool IsEmptyArchive(const std::vector<unsigned char>& bytes) {
    constexpr std::size_t EndRecordSize = 22;
    constexpr unsigned char Signature[] = {'P', 'K', 5, 6};
    if (bytes.size() != EndRecordSize || !std::equal(std::begin(Signature), std::end(Signature), bytes.begin()))
        return false;
    return bytes[10] == 0 && bytes[11] == 0;  // entries in the directory
}

InstallError Damaged(const std::string& name, const char* reason) {
    plat::ClearHostFailure();
    plat::NoteHostFailure(text::TempArchive, name + ": " + reason);
    return InstallError(Formatted(text::PayloadDamaged, {name}));
}

bool WillExtract(const ziparchive::ZipEntry& entry, const std::string& targetFolder) {
    return !entry.NameUndecodable && ziparchive::IsSafeEntryName(entry.Name) && !entry.Overlaps &&
           targetFolder.size() + entry.Name.size() <= ziparchive::MaxPath;
}

}  // namespace

// Whatever is at the archive's name beforehand is never written through: a link is
// removed (not its target), and so is a file, which may be a hard link to another; then
// the archive is created anew.
PayloadArchive::PayloadArchive(const std::vector<unsigned char>& payload) {
    const int removed = plat::RemoveFile(text::TempArchive);
    plat::File file;
    if (int rc = file.CreateNew(text::TempArchive)) {
        const bool stayed = removed != plat::IoOk && removed != plat::IoFileNotFound;
        throw FileError(stayed ? removed : rc, "create", text::TempArchive);
    }
    plat::ClearHostFailure();  // the removal's "no such file" is no failure
    int rc = file.Write(payload.data(), payload.size());
    const int closed = file.Close();
    if (rc == plat::IoOk) rc = closed;
    if (rc != plat::IoOk) {
        plat::RemoveFile(text::TempArchive);  // no destructor runs for a constructor that throws
        throw FileError(rc, "write", text::TempArchive);
    }
    listed_ = ziparchive::ListEntries(text::TempArchive, entries_);
    empty_ = IsEmptyArchive(payload);
}

PayloadArchive::~PayloadArchive() { plat::RemoveFile(text::TempArchive); }  // a failure leaves it, unreported

void PayloadArchive::Test() const {
    if (listed_ != ziparchive::ListResult::Complete && !empty_) {
        plat::ClearHostFailure();
        plat::NoteHostFailure(text::TempArchive, "no whole archive directory");
        throw InstallError(text::PayloadUnreadable);
    }
    unzip::Decoder& decoder = unzip::ThisThreadDecoder();
    for (const ziparchive::ZipEntry& entry : entries_) {
        if (entry.NameUndecodable)
            throw Damaged(entry.Name, unzip::DescribeFailure(unzip::FailureReason::UndecodableName));
        if (!ziparchive::IsSafeEntryName(entry.Name)) throw Damaged(entry.Name, "a name that leaves the install folder");
        if (entry.Overlaps) throw Damaged(entry.Name, "data shared with another entry");
        const unzip::ExtractOutcome result = decoder.TestEntry(text::TempArchive, entry);
        if (result.Result != unzip::ExtractOk) throw Damaged(entry.Name, unzip::DescribeFailure(result.Reason));
    }
}

void PayloadArchive::CheckNames(const std::string& targetFolder) const {
    for (const ziparchive::ZipEntry& entry : entries_)
        for (const char* own : {text::LogFile, text::RecordFile, text::UndoFile})
            if (SameIgnoringCase(entry.Name, own) || SameIgnoringCase(entry.Name, std::string(own) + "\\"))
                throw InstallError(Formatted(text::PayloadOwnFile, {targetFolder + entry.Name}));
}

std::vector<std::string> PayloadArchive::TargetPaths(const std::string& targetFolder) const {
    std::vector<std::string> paths;
    for (const ziparchive::ZipEntry& entry : entries_)
        if (WillExtract(entry, targetFolder)) paths.push_back(targetFolder + entry.Name);
    return paths;
}

std::uint64_t PayloadArchive::UnpackedSize() const {
    std::uint64_t size = 0;
    for (const ziparchive::ZipEntry& entry : entries_) size += entry.Size;
    return size;
}

}  // namespace app
