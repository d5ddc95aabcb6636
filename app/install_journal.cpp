// The install's undo journal: every change is announced in it before it is made, so that
// a failure, a cancel or the next run after a kill can put the machine back.
#include <unordered_set>

#include "app/associations.h"
#include "app/case_fold.h"
#include "app/file_digest.h"
#include "app/file_error.h"
#include "app/folder_text.h"
#include "app/formatted.h"
#include "app/install_error.h"
#include "app/installer.h"
#include "app/safety_texts.h"
#include "app/text_lines.h"
#include "app/texts.h"
#include "app/uninstall_entry.h"
#include "platform/file.h"
#include "platform/fileinfo.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/winpath.h"

namespace app {

namespace {

// The registry keys that an install writes below, each to be put back whole.
std::vector<std::pair<plat::RegistryRoot, std::string>> KeysWritten() {
    using plat::RegistryRoot;
    std::vector<std::pair<RegistryRoot, std::string>> keys = {
        {RegistryRoot::CurrentUser, ShownFolder(text::ConfigKey)},
        {RegistryRoot::CurrentUser, std::string(components::ExplorerKey) + "\\" + components::ShellFoldersSection},
        {RegistryRoot::CurrentUser, UninstallEntryKey()},
        {RegistryRoot::ClassesRoot, text::FileType},
    };
    for (const char* extension : Extensions) {
        keys.emplace_back(RegistryRoot::ClassesRoot, ExtensionKey(extension));
        keys.emplace_back(RegistryRoot::ClassesRoot, text::BackupPrefix + ExtensionKey(extension));
    }
    return keys;
}

std::string JournalPath(const std::string& folder) { return folder + text::UndoFile; }

}  // namespace

// A run that was killed left its journal: it is finished or undone before anything else.
void Installer::WithdrawUnfinished() {
    const UnfinishedInstall unfinished = SettleUnfinishedInstall(targetFolder_);
    if (unfinished.Left.empty()) return;
    failureDetail_ = DescribeLeftBehind(unfinished.Left);
    throw InstallError(Formatted(text::UnfinishedNotWithdrawn, {ShownFolder()}));
}

// The install folder and the journal in it: the first changes. The folder is made one
// level deep, as the user typed it below an existing one. A folder that cannot be made or
// written in is a refusal, with what was made taken back.
void Installer::BeginJournal(bool makeFolder) {
    if (makeFolder && plat::MakeDir(targetFolder_) != plat::IoOk) {
        failureDetail_ = plat::DescribeHostFailure();
        throw InstallError(Formatted(text::TargetNotMade, {ShownFolder()}));
    }
    try {
        journal_.Create(JournalPath(targetFolder_));
        if (makeFolder) Journal(MadeFolder{targetFolder_});
        // The temporary archive goes at the end in any case; after a kill, with the rest.
        if (const auto archive = plat::FullWindowsPath(text::TempArchive)) Journal(MadeFile{*archive});
    } catch (const plat::IoError&) {
        failureDetail_ = plat::DescribeHostFailure();
        journal_.Close();
        plat::RemoveFile(JournalPath(targetFolder_));
        if (makeFolder) plat::RemoveDir(targetFolder_);
        steps_.clear();
        throw InstallError(Formatted(text::TargetNotWritable, {ShownFolder()}));
    }
}

void Installer::Journal(UndoStep step) {
    journal_.Add(step);
    steps_.push_back(std::move(step));
}

// A file about to be written: one that is there already is renamed out of the way, to
// come back if the install fails and to go when it has finished.
void Installer::PrepareFile(const std::string& path) {
    const std::uint32_t attributes = plat::ReadAttributes(path);
    if (attributes == plat::InvalidFileAttributes) {
        Journal(MadeFile{path});
        return;
    }
    if (attributes & plat::AttrDirectory) return;  // writing it fails, and says so
    const std::string aside = AsideName(path);
    Journal(SetAside{path, aside});
    if (const int rc = plat::RenameFile(path, aside)) throw FileError(rc, "rename", path);
}

// Each entry's path, and each folder on the way below the install folder, is announced
// once: a folder that does not exist yet as made, a file as made or set aside.
void Installer::PrepareExtraction() {
    std::unordered_set<std::string> seen;
    for (const std::string& path : payload_->TargetPaths(targetFolder_)) {
        for (std::size_t end = path.find('\\', targetFolder_.size()); end != std::string::npos;
             end = path.find('\\', end + 1)) {
            const std::string folder = path.substr(0, end + 1);
            if (seen.insert(FoldCase(folder)).second && !plat::FolderExists(folder)) Journal(MadeFolder{folder});
        }
        if (path.back() != '\\' && seen.insert(FoldCase(path)).second) PrepareFile(path);
    }
}

void Installer::PrepareRegistry() {
    for (const auto& [root, key] : KeysWritten()) Journal(SnapshotBeforeWriting(root, key));
}

// A file of the install folder that was there before this run, and that the earlier
// install did not write as it is now: the user's, kept beside the new one.
bool Installer::IsUsersFile(const SetAside& aside) const {
    if (!StartsWithIgnoringCase(aside.Path, targetFolder_)) return false;
    for (const char* own : {text::LogFile, text::RecordFile})
        if (SameIgnoringCase(aside.Path, targetFolder_ + own)) return false;
    const std::optional<FileDigest> now = DigestFile(aside.AsidePath);
    for (const RecordedFile& file : earlier_.Files)
        if (SameIgnoringCase(file.Path, aside.Path)) return !now || *now != file.Digest;
    return true;
}

// The install stands: the journal says so first, so that a kill from here on keeps it.
// The copies set aside go, but for the user's own files, which stay as "<name>.bak".
void Installer::Finish() {
    journal_.Finish();
    std::erase_if(steps_, [this](const UndoStep& step) {
        const auto* aside = std::get_if<SetAside>(&step);
        if (!aside || !IsUsersFile(*aside)) return false;
        return plat::RenameFile(aside->AsidePath, FreeNameBeside(aside->Path, text::KeptSuffix)) == plat::IoOk;
    });
    DiscardUndo(steps_, JournalPath(targetFolder_));
    steps_.clear();
    changing_ = false;
}

void Installer::WithdrawChanges() {
    Quietly([this] { journal_.Close(); });
    const std::vector<LeftBehind> left =
        Withdraw(steps_, JournalPath(targetFolder_), [this](const std::string& step) { NoteCp1250("undo: " + step); });
    for (const LeftBehind& item : left) NoteCp1250("undo: left " + item.Path + ": " + item.Reason);
    NoteCp1250(left.empty() ? "undo: every change withdrawn" : "undo: not every change withdrawn");
    steps_.clear();
    changing_ = false;
    if (!left.empty()) outcome_ = InstallOutcome::Incomplete;
    observer_.ChangesWithdrawn(left);
}

}  // namespace app
