// Unpacking the payload: extract-all unpacks the archive (already in "kodrix.tmp" in the
// current folder) into the target folder and lists what it made, and the list goes into
// the uninstall log, last entry first.
#include <unordered_map>

#include "app/associations.h"
#include "app/extract_failure.h"
#include "app/file_digest.h"
#include "app/installer.h"
#include "app/texts.h"
#include "archive/extractall.h"
#include "platform/file.h"
#include "platform/host_failure.h"

namespace app {

namespace {

// The names of entries that failed, by full path, each as often as it failed.
std::unordered_map<std::string, int> FailedPaths(const std::string& target,
                                                 const std::vector<ziparchive::FailedEntry>& failed) {
    std::unordered_map<std::string, int> paths;
    for (const ziparchive::FailedEntry& entry : failed)
        if (!entry.DirectoryDamaged()) ++paths[target + entry.Name];
    return paths;
}

// Follows the extraction: the entry in hand for the window, and the names taken so far,
// which an extraction cut short by an error still has to log.
class NamesTaken final : public ziparchive::ExtractionListener {
public:
    NamesTaken(std::vector<std::string>& names, std::string& current, std::int32_t& count)
        : names_(names), current_(current), count_(count) {}
    void EntryTaken(const std::string& fullPath) override {
        names_.push_back(fullPath);
        current_ = fullPath;
        ++count_;
    }

private:
    std::vector<std::string>& names_;
    std::string& current_;
    std::int32_t& count_;
};

}  // namespace

void Installer::UnpackPayload() {
    names_.clear();
    currentItem_.clear();
    bytesBefore_.assign(1, 0);
    for (const ziparchive::ZipEntry& entry : payload_->Entries())
        bytesBefore_.push_back(bytesBefore_.back() + entry.Size);
    extractedCount_ = 0;
    plat::ClearHostFailure();  // a failure noted before is not this extraction's
    observer_.ExtractionStarted();
    NamesTaken taken(names_, currentItem_, extractedCount_);
    std::vector<ziparchive::FailedEntry> failed;
    try {
        failed = ziparchive::ExtractListed(text::TempArchive, payload_->Entries(), payload_->Listed(), targetFolder_,
                                           {.NameLimit = std::size_t{NamesLimit}, .Listener = &taken})
                     .Failed;
    } catch (...) {
        // The entry in hand was not finished: its partial file goes, and so does its name.
        if (!names_.empty()) {
            if (names_.back().back() != '\\') plat::RemoveFile(names_.back());
            names_.pop_back();
        }
        try {
            WriteNames();  // what was made before the error stays recorded
            RecordFiles();
        } catch (const std::exception&) {
        }
        throw;
    }
    KeepMadeNames(failed);
    WriteNames();
    RecordFiles();
    if (extractedCount_ >= NamesLimit && !failed.empty())
        failureDetail_ = targetFolder_ + ": more than " + std::to_string(NamesLimit) +
                         " entries, the most the uninstall log can record";
    for (const std::string& name : names_) NoteCp1250((name.back() == '\\' ? "folder: " : "file: ") + name);
    if (!failed.empty()) {
        if (failureDetail_.empty()) failureDetail_ = DescribeExtractFailure(targetFolder_, failed);
        throw InstallError(ExtractFailureMessage(failed));
    }
}

// The log lists what the extraction made: an entry that failed left nothing of its own
// (the engine deletes a partial file), so its name goes.
void Installer::KeepMadeNames(const std::vector<ziparchive::FailedEntry>& failed) {
    auto unmade = FailedPaths(targetFolder_, failed);
    std::erase_if(names_, [&](const std::string& name) {
        const auto it = unmade.find(name);
        if (it == unmade.end() || it->second == 0) return false;
        --it->second;
        return true;
    });
}

// Each file as it was written, to tell the user's changes from it later.
void Installer::RecordFiles() {
    installedBytes_ = 0;
    for (const std::string& name : names_) {
        if (name.back() == '\\') continue;
        const std::optional<FileDigest> digest = DigestFile(name);
        if (!digest) continue;
        record_.AddFile({name, *digest});
        installedBytes_ += static_cast<std::uint64_t>(digest->Size);
    }
}

void Installer::WriteNames() {
    for (auto name = names_.rbegin(); name != names_.rend(); ++name) uninstallLog_.WriteLine(*name);
}

}  // namespace app
