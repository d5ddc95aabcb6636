/*
 * Takes one install off the machine in a fixed order. Run calls RemoveFiles, RemoveShortcuts,
 * RemoveRegistry, RemoveFolders and RemoveOwnFiles, and every step adds to the shared report_ of
 * kept and failed items. RemoveFiles records the parents of the logged files in emptiedFolders_,
 * and RemoveFolders later walks them. RemoveFolder asks InsideKept whether something already kept
 * explains a folder that is not empty, so folders must come after files and shortcuts. The log,
 * the record and the running program are skipped until the last step.
 */
#include "app/uninstall/uninstaller.h"

#include <algorithm>
#include <unordered_map>

#include "app/associations.h"
#include "app/case_fold.h"
#include "app/installer.h"
#include "app/registry_keys.h"
#include "app/texts.h"
#include "app/uninstall_entry.h"
#include "components/shell_folders.h"
#include "components/shelllink_read.h"
#include "components/shortcuts.h"
#include "platform/file.h"
#include "platform/fileinfo.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/registry.h"
#include "platform/self_removal.h"
#include "platform/shell_notify.h"
#include "platform/winpath.h"

namespace app {

namespace {

// The shell folders that shortcuts of the product may be in now.
constexpr const char* ShellFolders[] = {"Desktop", "SendTo", "Start Menu", "Programs", "Startup", "Favorites"};

// Searches from the second-to-last character, so a folder's own closing backslash is skipped. For
// example, "C:\K\a\" gives "C:\K\" and "C:\K\f.txt" gives "C:\K\". A path with no earlier
// backslash gives "".
std::string ParentFolder(const std::string& path) {
    const std::size_t end = path.find_last_of('\\', path.size() - 2);
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

// Each recorded file's digest by its name, as Windows compares names.
std::unordered_map<std::string, FileDigest> DigestsByName(const std::vector<RecordedFile>& files) {
    std::unordered_map<std::string, FileDigest> digests;
    // The keys are case-folded so lookups ignore case. If two recorded names differ only in case,
    // the later entry's digest wins.
    for (const RecordedFile& file : files) digests[FoldCase(file.Path)] = file.Digest;
    return digests;
}

// The folder must end with a backslash, because "*.*" is appended directly. Hidden, system and
// read-only entries count too, so a folder holding only such files is not empty.
bool HasEntries(const std::string& folder) {
    plat::FindFile find;
    plat::FoundFile found;
    constexpr std::uint32_t everything = plat::AttrDirectory | plat::AttrHidden | plat::AttrSystem | plat::AttrReadOnly |
                                         plat::AttrArchive;
    for (int rc = find.First(folder + "*.*", everything, found); rc == 0; rc = find.Next(found))
        if (found.Name != "." && found.Name != "..") return true;
    return false;
}

// The folders that the user's shell shows now, found as the shortcuts were.
std::vector<std::string> CurrentShellFolders() {
    // A shell folder whose path comes back empty is left out.
    std::vector<std::string> folders;
    for (const char* name : ShellFolders)
        if (components::ShellFolder found = components::FindShellFolder(name); !found.Path.empty())
            folders.push_back(std::move(found.Path));
    return folders;
}

}  // namespace

// The order matters. Files go first so that emptiedFolders_ is filled, and kept files and
// shortcuts are reported before any folder is judged. The install's own files go last. report_ is
// moved out, so it is not to be relied on after Run.
UninstallReport Uninstaller::Run() {
    RemoveFiles();
    RemoveShortcuts();
    RemoveRegistry();
    RemoveFolders();
    RemoveOwnFiles();
    return std::move(report_);
}

void Uninstaller::Progress(const std::string& what) {
    if (OnProgress) OnProgress(what);
}

// The reason comes from the host's last failure, so the caller clears it before the failing call
// (see RemoveFolder).
void Uninstaller::Fail(const std::string& what) {
    report_.Failed.push_back({what, plat::DescribeHostFailure()});
}

// A logged file goes only when it still holds what the install wrote.
void Uninstaller::RemoveFiles() {
    const std::unordered_map<std::string, FileDigest> written = DigestsByName(plan_.Record.Files);
    // The log, the record and the running program are left for RemoveOwnFiles. Removing them here
    // would lose what that last step still needs.
    const std::string ownFiles[] = {plan_.Folder + text::LogFile, plan_.Folder + text::RecordFile, RunningProgram};
    for (const std::string& path : plan_.Files) {
        if (std::any_of(std::begin(ownFiles), std::end(ownFiles), [&](const std::string& own) { return SameIgnoringCase(own, path); }))
            continue;
        // The parent is recorded even when the file turns out to be gone or is kept, so
        // RemoveFolders still tries that folder.
        AddUniquePath(emptiedFolders_, ParentFolder(path));
        const std::uint32_t attributes = plat::ReadAttributes(path);
        if (attributes == plat::InvalidFileAttributes) continue;  // gone already
        // A directory or reparse point where a file was written is never removed here. It is
        // reported as NotAFile.
        if (attributes & (plat::AttrDirectory | plat::AttrReparsePoint)) {
            report_.Kept.push_back({KeptReason::NotAFile, path});
            continue;
        }
        // A file is removed only when it passes three checks in turn: it is a plain file, it is in
        // the record, and its current digest matches the recorded one. Otherwise it is kept with
        // the matching reason.
        const auto recorded = written.find(FoldCase(path));
        if (recorded == written.end()) {
            report_.Kept.push_back({KeptReason::UnrecordedFile, path});
            continue;
        }
        if (DigestFile(path) != recorded->second) {
            report_.Kept.push_back({KeptReason::ChangedFile, path});
            continue;
        }
        Progress(path);
        // Cleared so that a failure reason refers to this removal and not to an earlier call.
        plat::ClearHostFailure();
        // The read-only attribute is dropped first, since a read-only file would otherwise refuse
        // removal.
        if (attributes & plat::AttrReadOnly) plat::WriteAttributes(path, attributes & ~plat::AttrReadOnly);
        if (const int rc = plat::RemoveFile(path)) report_.Failed.push_back({path, plat::FailureReason(rc)});
    }
}

// A shortcut of the product's name goes only when it is this install's own: unchanged
// since the install wrote it, or starting this install's editor.
void Uninstaller::RemoveShortcuts() {
    // Candidates come from the old system links, the recorded links and the product-named link in
    // each current shell folder. AddUniquePath keeps each path once.
    std::vector<std::string> candidates = plan_.OldSystemLinks;
    for (const RecordedFile& link : plan_.Record.Links) AddUniquePath(candidates, link.Path);
    const std::unordered_map<std::string, FileDigest> written = DigestsByName(plan_.Record.Links);
    for (const std::string& folder : CurrentShellFolders()) AddUniquePath(candidates, folder + "\\" + text::LinkName + ".lnk");
    const std::string editor = plan_.Folder + text::ProgramFile;
    for (const std::string& path : candidates) {
        const std::uint32_t attributes = plat::ReadAttributes(path);
        // A missing candidate, or a directory with that name, is skipped without a report.
        if (attributes == plat::InvalidFileAttributes || (attributes & plat::AttrDirectory)) continue;
        const auto recorded = written.find(FoldCase(path));
        // An unchanged recorded link goes without its target being read. Any other link goes only
        // when its target equals this install's editor, ignoring case. A same-named link to
        // another program is kept as ForeignShortcut.
        const bool unchanged = recorded != written.end() && DigestFile(path) == recorded->second;
        const std::optional<std::string> target = unchanged ? std::nullopt : components::ReadShortcutTarget(path);
        if (!unchanged && !(target && SameIgnoringCase(*target, editor))) {
            report_.Kept.push_back({KeptReason::ForeignShortcut, path});
            continue;
        }
        Progress(path);
        plat::ClearHostFailure();
        if (const int rc = plat::RemoveFile(path)) report_.Failed.push_back({path, plat::FailureReason(rc)});
    }
}

// Only registry exceptions are caught and turned into failures, so one bad key does not stop the
// later steps. Any other exception propagates out of Run.
template <typename Step>
void Uninstaller::RegistryStep(const std::string& what, Step step) {
    try {
        step();
    } catch (const plat::ERegistryException& error) {
        report_.Failed.push_back({what, error.what()});
    }
}

void Uninstaller::RemoveRegistry() {
    const std::string config(text::ConfigKey);
    // The key used for deletion and reporting is text::ConfigKey without its last character.
    const std::string configKey = config.substr(0, config.size() - 1);
    Progress("HKEY_CURRENT_USER\\" + configKey);
    const plat::RegistrySaveBatch registryBatch;  // each registry file saved once, below
    RegistryStep("HKEY_CURRENT_USER\\" + configKey, [&] {
        plat::TRegistry reg;
        reg.DeleteKey(configKey);
        reg.CloseKey();
    });
    RemoveAssociations();
    // RemoveUninstallEntry returns quietly when the entry is already absent.
    RegistryStep("HKEY_CURRENT_USER\\" + UninstallEntryKey(), RemoveUninstallEntry);
    // The recorded keys are walked last to first. A key recorded after its parent is therefore
    // tried first, so the parent may be empty by the time RemoveKeyIfEmpty reaches it.
    for (auto key = plan_.Record.Keys.rbegin(); key != plan_.Record.Keys.rend(); ++key)
        RegistryStep("HKEY_CURRENT_USER\\" + *key, [&] { RemoveKeyIfEmpty(plat::RegistryRoot::CurrentUser, *key); });
    // The flush comes after every deletion. A failure here is reported under both roots.
    RegistryStep("HKEY_CURRENT_USER, HKEY_CLASSES_ROOT", plat::FlushRegistry);
}

// Each extension has its own RegistryStep, so one failing extension does not skip the rest. The
// file type is tried only after all of them, so RemoveFileTypeIfUnused sees the final state, and
// the shell is notified once at the end.
void Uninstaller::RemoveAssociations() {
    for (const char* extension : Extensions) {
        const std::string key = ExtensionKey(extension);
        Progress("HKEY_CLASSES_ROOT\\" + key);
        RegistryStep("HKEY_CLASSES_ROOT\\" + key, [&] {
            if (Disassociate(extension) == Disassociation::Foreign)
                report_.Kept.push_back({KeptReason::ForeignAssociation, key});
        });
    }
    RegistryStep(std::string("HKEY_CLASSES_ROOT\\") + text::FileType, RemoveFileTypeIfUnused);
    plat::NotifyAssociationsChanged();
}

// True when something kept lies inside the folder: it is not empty for that reason, and
// the kept thing itself is what the report names.
bool Uninstaller::InsideKept(const std::string& folder) const {
    // The kept item must be strictly longer than the folder and start with it. The folder needs
    // its closing backslash so that "C:\K\a" does not claim "C:\K\ab\x". Kept extension keys such
    // as ".php" never match a folder path.
    return std::any_of(report_.Kept.begin(), report_.Kept.end(), [&](const KeptItem& kept) {
        return StartsWithIgnoringCase(kept.What, folder) && kept.What.size() > folder.size();
    });
}

void Uninstaller::RemoveFolder(const std::string& folder) {
    // A missing path, a non-directory or a reparse point is left alone, so a junction is never
    // followed or removed.
    const std::uint32_t attributes = plat::ReadAttributes(folder);
    if (attributes == plat::InvalidFileAttributes || !(attributes & plat::AttrDirectory) ||
        (attributes & plat::AttrReparsePoint))
        return;
    plat::ClearHostFailure();
    if (plat::RemoveDir(folder) == plat::IoOk) return;
    // A folder that cannot be removed and still has entries is kept as holding user files, unless
    // a kept item inside it already explains it. An empty folder that still cannot be removed is a
    // failure.
    if (HasEntries(folder)) {
        if (!InsideKept(folder)) report_.Kept.push_back({KeptReason::FolderWithUserFiles, folder});
    } else {
        Fail(folder);
    }
}

// The log's folders and the parents of its files (an archive need not list every folder),
// deepest first, up to the install folder but not it: that one goes last, when the record
// says the install made it.
void Uninstaller::RemoveFolders() {
    std::vector<std::string> folders;
    // Example: with plan_.Folder "C:\K\" and an emptied folder "C:\K\a\b\", the loop adds
    // "C:\K\a\b\" and "C:\K\a\", then stops at the install folder itself.
    for (const std::string& folder : plan_.Folders) AddUniquePath(folders, folder);
    for (std::string folder : emptiedFolders_)
        for (; folder.size() > plan_.Folder.size() && IsPathInside(folder, plan_.Folder); folder = ParentFolder(folder))
            AddUniquePath(folders, folder);
    // Depth is the number of backslashes. The stable sort puts deeper folders first and keeps ties
    // in their order, so every child is tried before its parent.
    const auto depth = [](const std::string& p) { return std::count(p.begin(), p.end(), '\\'); };
    std::stable_sort(folders.begin(), folders.end(),
                     [&](const std::string& a, const std::string& b) { return depth(a) > depth(b); });
    for (const std::string& folder : folders) RemoveFolder(folder);
}

// Last: the log and the record, then the program and the folders the install made.
void Uninstaller::RemoveOwnFiles() {
    for (const char* name : {text::LogFile, text::RecordFile}) {
        const std::string path = plan_.Folder + name;
        plat::ClearHostFailure();
        // A log or record that is already gone is not a failure.
        if (const int rc = plat::RemoveFile(path); rc != plat::IoOk && rc != plat::IoFileNotFound)
            report_.Failed.push_back({path, plat::FailureReason(rc)});
    }
    std::vector<std::string> made(plan_.Record.Folders.rbegin(), plan_.Record.Folders.rend());  // deepest first
    // The running uninstaller cannot delete itself. It and the folders the install made are handed
    // to RemoveProgramAfterExit, and the return keeps them from being touched now.
    if (!RunningProgram.empty()) {
        if (!plat::RemoveProgramAfterExit(made)) report_.Failed.push_back({RunningProgram, "cannot be removed"});
        return;
    }
    // RemoveFolder silently skips folders that are already gone.
    for (const std::string& folder : made) RemoveFolder(folder);
}

}  // namespace app
