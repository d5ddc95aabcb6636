#include "app/installer.h"

#include "app/formatted.h"
#include "app/install_error.h"
#include "app/safety_texts.h"

#include "app/associations.h"
#include "app/registry_keys.h"
#include "app/text_lines.h"
#include "app/uninstall/uninstall_plan.h"
#include "app/texts.h"
#include "app/uninstall_entry.h"
#include <algorithm>

#include "app/case_fold.h"
#include "app/file_digest.h"
#include "platform/host_failure.h"
#include "platform/shell_link.h"
#include "platform/shell_notify.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace app {

const char* const Extensions[11] = {"PHP", "PHP3", "PHP4", "PHTML", "CGI", "PL",
                                    "JS",  "CSS",  "SQL",  "THTM",  "ETH"};

Installer::Installer(InstallObserver& observer) : observer_(observer) {
    shortcuts_.FileName = text::ProgramFile;
    shortcuts_.LinkName = text::LinkName;
    shortcuts_.Desktop = true;
    shortcuts_.Programs = false;
    shortcuts_.StartMenu = true;
    shortcuts_.SendTo = true;
    shortcuts_.StartUp = false;
    shortcuts_.Favorites = false;
}

bool Installer::Run(const std::string& folder) {
    failureDetail_.clear();
    plat::ClearHostFailure();
    changing_ = false;
    steps_.clear();
    bytesBefore_.assign(1, 0);
    extractedCount_ = 0;
    stepPermille_ = 0;
    running_ = true;
    try {
        Sequence(folder);
    } catch (const std::exception& error) {
        running_ = false;
        // A registry file that cannot be saved is the product's registry error; the
        // host's account of it goes into the detail.
        const bool registry = dynamic_cast<const plat::ERegistryException*>(&error) != nullptr;
        if (registry) failureDetail_ = plat::Utf8ToCp1250Lossy(error.what());
        if (failureDetail_.empty()) failureDetail_ = plat::DescribeHostFailure();
        const bool cancelled = dynamic_cast<const InstallCancelled*>(&error) != nullptr;
        outcome_ = cancelled ? InstallOutcome::Cancelled : changing_ ? InstallOutcome::Withdrawn : InstallOutcome::Refused;
        if (dynamic_cast<const NewerVersionInstalled*>(&error)) outcome_ = InstallOutcome::Newer;
        const std::string message = registry && changing_ ? text::RegistryWriteError : error.what();
        NoteCp1250("failed: " + message);
        if (!failureDetail_.empty()) NoteCp1250("failed: " + failureDetail_);
        observer_.InstallFailed(message);
        if (changing_) WithdrawChanges();
        payload_.reset();
        return false;
    }
    running_ = false;
    payload_.reset();
    stepPermille_ = InstallProgress::DonePermille;
    outcome_ = InstallOutcome::Done;
    Note("installed: " + std::to_string(names_.size()) + " entries, " + std::to_string(installedBytes_) + " bytes");
    observer_.InstallFinished();
    return true;
}

void Installer::CheckStop() const {
    if (running_ && StopRequested && StopRequested()) throw InstallCancelled(text::Cancelled);
}

// The folder as typed, completed against the current folder: the log, the shortcuts and
// the associations must keep working from any other folder.
void Installer::FixTargetFolder(const std::string& folder) {
    targetFolder_ = folder.empty() ? ".\\" : folder;
    if (targetFolder_.back() != '\\') targetFolder_ += '\\';
    if (auto full = plat::FullWindowsPath(targetFolder_)) targetFolder_ = std::move(*full);
    NoteCp1250("install folder: " + targetFolder_);
    observer_.TargetFolderFixed(targetFolder_);
}

void Installer::SetStatus(const char* text) { observer_.StatusChanged(text); }

void Installer::SetStep(int permille) { stepPermille_ = permille; }

void Installer::Note(std::string_view utf8) const {
    if (Log) Log->Write(utf8);
}

void Installer::NoteCp1250(std::string_view text) const {
    if (Log) Log->WriteCp1250(text);
}

InstallProgress Installer::Progress() const {
    InstallProgress progress;
    progress.TotalEntries = static_cast<std::int32_t>(bytesBefore_.size() - 1);
    progress.TotalBytes = bytesBefore_.back();
    // The entry in hand has taken its slot but is not unpacked yet.
    const std::int32_t done = stepPermille_ > 0 ? progress.TotalEntries
                                                : std::clamp(extractedCount_ - 1, 0, progress.TotalEntries);
    progress.Entries = done;
    progress.Bytes = bytesBefore_[static_cast<std::size_t>(done)];
    if (stepPermille_ > 0)
        progress.Permille = stepPermille_;
    else if (progress.TotalBytes > 0)
        progress.Permille = static_cast<int>(InstallProgress::UnpackedPermille * progress.Bytes / progress.TotalBytes);
    return progress;
}


// An install over an earlier one takes over what that one made before it (folders and
// keys that were not there), so that the removal leaves the machine as it was before both.
void Installer::ReadEarlierRecord() {
    earlier_ = {};
    const TextLines lines = ReadTextLines(targetFolder_ + text::RecordFile, MaxRecordBytes);
    if (lines.Result != LinesResult::Ok) return;
    std::optional<InstallRecord> record = ParseInstallRecord(lines.Lines);
    if (!record) return;
    for (std::string& folder : record->Folders)
        if (IsMadeFolder(folder, targetFolder_)) AddUniquePath(earlier_.Folders, std::move(folder));
    for (std::string& key : record->Keys)
        if (IsRecordableKey(key)) AddUniquePath(earlier_.Keys, std::move(key));
    earlier_.Files = std::move(record->Files);  // to tell the user's changes from its own
}

// The keys that the configuration, the shortcuts' folder lookup and the list of
// installed programs will create, recorded before any of them is written.
void Installer::RecordNewKeys() {
    using plat::RegistryRoot;
    std::vector<std::string> keys = earlier_.Keys;
    std::vector<std::string> config = MissingKeys(RegistryRoot::CurrentUser, text::ConfigKey);
    if (!config.empty()) config.pop_back();  // the configuration key itself goes whole
    for (std::string& key : config) AddUniquePath(keys, std::move(key));
    for (const std::string& path : {std::string(components::ExplorerKey), std::string(UninstallListKey)})
        for (std::string& key : MissingKeys(RegistryRoot::CurrentUser, path)) AddUniquePath(keys, std::move(key));
    for (const std::string& key : OutermostFirst(std::move(keys))) record_.AddKey(key);
}

// The shortcuts go where the shell finds its folders; one that cannot be written fails
// the install, which takes the others back.
void Installer::CreateShortcuts() {
    shortcuts_.FileName = targetFolder_ + text::ProgramFile;
    for (const components::PlannedShortcut& planned : shortcuts_.Plan()) {
        if (planned.Path.empty()) {
            failureDetail_ = planned.Folder + ": " + planned.Error;
            throw InstallError(Formatted(text::ShortcutFailed, {planned.Folder}));
        }
        PrepareFile(planned.Path);
    }
    shortcuts_.Create();
    for (const std::string& link : shortcuts_.Written) NoteCp1250("shortcut: " + link + " -> " + shortcuts_.FileName);
    if (!shortcuts_.Failed.empty()) {
        const components::FailedShortcut& failed = shortcuts_.Failed.front();
        failureDetail_ = failed.What + ": " + failed.Reason;
        throw InstallError(Formatted(text::ShortcutFailed, {failed.What}));
    }
}

// Each shortcut as it was written: unchanged, it is this install's own whatever the
// link object reads back from it.
void Installer::RecordShortcuts() {
    for (const std::string& link : shortcuts_.Written)
        if (const std::optional<FileDigest> digest = DigestFile(link)) record_.AddLink({link, *digest});
}

// Last of all: the shell hears of the new associations, and the system's list of
// installed programs gets the product's entry.
void Installer::RegisterForRemoval() {
    plat::NotifyAssociationsChanged();
    WriteUninstallEntry({targetFolder_, installedBytes_});
    NoteCp1250(std::string("registry: HKEY_CURRENT_USER\\") + UninstallEntryKey() + ", the entry in the list of installed programs");
}

void Installer::Sequence(const std::string& folder) {
    SetStatus(text::Copying);
    observer_.InstallStarted();
    plat::PrepareShortcuts();  // comes up while the checks and the unpacking run

    // Nothing is written while Wine holds the machine: it would undo the registry's part.
    NoteCp1250("Windows " + system_.WinVersion() + " build " + system_.WinBuild() + ", Windows folder " +
               system_.WinDir());
    plat::CheckMachineFree();
    Note("check: no other program holds the machine");
    FixTargetFolder(folder);
    WithdrawUnfinished();
    CheckBeforeChanges();
    CheckStop();
    BeginJournal(!plat::FolderExists(targetFolder_));
    changing_ = true;

    PrepareFile(targetFolder_ + text::LogFile);
    uninstallLog_.Rewrite(targetFolder_ + text::LogFile);
    try {
        for (const std::string& line : UninstallHeadLines(system_.WinDir())) uninstallLog_.WriteLine(line);
        ReadEarlierRecord();
        PrepareFile(targetFolder_ + text::RecordFile);
        record_.Create(targetFolder_ + text::RecordFile);
        std::vector<std::string> made = earlier_.Folders;
        for (const auto& step : steps_)
            if (const auto* folder = std::get_if<MadeFolder>(&step)) AddUniquePath(made, folder->Path);
        for (const std::string& folder : OutermostFirst(std::move(made))) record_.AddFolder(folder);
        // The registry is first written after the unpacking; announced after the log and
        // the record, it is put back before they go, which the undo removes last.
        PrepareRegistry();
        SetStatus(text::Unpacking);
        PrepareExtraction();
        UnpackPayload();
        SetStep(InstallProgress::UnpackedPermille);
        CheckStop();
        RecordNewKeys();
        // Each registry file is saved once, when the registry's part is all written.
        plat::RegistrySaveBatch registryBatch;
        WriteConfiguration();
        CheckStop();
        SetStep(InstallProgress::ConfiguredPermille);
        SetStatus(text::Shortcuts);
        for (const char* extension : Extensions) {
            Associate(extension, targetFolder_);
            Note(std::string("association: HKEY_CLASSES_ROOT\\.") + extension + " -> " + text::FileType);
        }
        SetStep(InstallProgress::AssociatedPermille);
        CheckStop();
        CreateShortcuts();
        SetStep(InstallProgress::LinkedPermille);
        RecordShortcuts();
        RegisterForRemoval();
        plat::FlushRegistry();
        uninstallLog_.Close();
        record_.Finish();
        Finish();
    } catch (...) {
        Quietly([this] { uninstallLog_.Close(); });
        Quietly([this] { record_.Close(); });
        throw;
    }
}

}  // namespace app
