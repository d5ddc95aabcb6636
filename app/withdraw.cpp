/*
 * Rolls back an install from its journal steps. Undo visits the steps last first: it removes the
 * files the install made, restores set-aside files and registry snapshots, and records each
 * failure as a LeftBehind. Registry changes are batched and saved once, after the files. The
 * journal file then goes, and after it the folders the install made, in reverse order. DiscardUndo
 * removes only the aside copies and the journal, and SettleUnfinishedInstall chooses between the
 * two from the journal on disk.
 */
#include "app/withdraw.h"

#include <algorithm>

#include "app/safety_texts.h"
#include "app/text_lines.h"
#include "platform/file.h"
#include "platform/fileinfo.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/registry.h"
#include "platform/winpath.h"

namespace app {

namespace {

bool Exists(const std::string& path) { return plat::ReadAttributes(path) != plat::InvalidFileAttributes; }

// A read-only file is removed too: the payload's attributes are the install's own. A
// link goes at the first try, so its target's attributes are never touched.
int RemoveWritable(const std::string& path) {
    const int rc = plat::RemoveFile(path);
    // Only access denied leads to a retry; any other result, including success, is returned as it
    // is.
    if (rc != plat::IoAccessDenied) return rc;
    const std::uint32_t attributes = plat::ReadAttributes(path);
    // If the attributes can't be read, or the file isn't read-only, clearing the flag cannot help,
    // so the first failure is returned.
    if (attributes == plat::InvalidFileAttributes || !(attributes & plat::AttrReadOnly)) return rc;
    plat::WriteAttributes(path, attributes & ~plat::AttrReadOnly);
    return plat::RemoveFile(path);
}

class Undo {
public:
    Undo(std::vector<LeftBehind>& left, UndoNote noted) : left_(left), noted_(std::move(noted)) {}

    // Folders are skipped in the main pass; RemoveMadeFolders takes them after the journal file is
    // gone.
    void operator()(const MadeFolder&) {}  // after everything else
    void operator()(const MadeFile& step) {
        if (Check(step.Path, RemoveWritable(step.Path))) Note("removed " + step.Path);
    }
    void operator()(const SetAside& step) {
        if (!Exists(step.AsidePath)) return;  // the rename never happened: the file is where it was
        // The install's copy at Path is removed first, and the aside copy is renamed back only if
        // that removal passed Check, because && stops at the first false.
        if (Check(step.Path, RemoveWritable(step.Path)) && Check(step.Path, plat::RenameFile(step.AsidePath, step.Path)))
            Note("put back " + step.Path + " from " + step.AsidePath);
    }
    void operator()(const RegistrySnapshot& step) {
        const std::string key = std::string(RootName(step.Root)) + "\\" + step.Path;
        try {
            // If the key already matches its snapshot, nothing is restored and the step is only
            // noted.
            if (TakeSnapshot(step.Root, step.Path) == step) return Note("registry key " + key + " as it was");
            RestoreSnapshot(registry_, step);
            Note("registry key " + key + " put back");
        } catch (const plat::ERegistryException& error) {
            // A registry failure is recorded under the key's full name, and the remaining steps
            // still run.
            left_.push_back({key, error.what()});
        }
    }

    // Saves the registry last: by then the files are gone, and a full disk has room again.
    void SaveRegistry() {
        try {
            registry_.CloseKey();
            plat::FlushRegistry();
        } catch (const plat::ERegistryException& error) {
            left_.push_back({"HKEY_CURRENT_USER, HKEY_CLASSES_ROOT", error.what()});
        }
    }

    void Note(const std::string& text) const {
        if (noted_) noted_(text);
    }

    bool Check(const std::string& path, int rc) {
        // Nothing there, not even its folder, is as good as removed.
        if (rc == plat::IoOk || rc == plat::IoFileNotFound || rc == plat::IoPathNotFound) return true;
        left_.push_back({path, plat::FailureReason(rc)});
        return false;
    }

private:
    std::vector<LeftBehind>& left_;
    UndoNote noted_;
    plat::TRegistry registry_;
};

void RemoveMadeFolders(const std::vector<UndoStep>& steps, Undo& undo) {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        const auto* folder = std::get_if<MadeFolder>(&*step);
        if (!folder || !Exists(folder->Path)) continue;
        plat::ClearHostFailure();
        if (undo.Check(folder->Path, plat::RemoveDir(folder->Path))) undo.Note("removed folder " + folder->Path);
    }
}

}  // namespace

std::vector<LeftBehind> Withdraw(const std::vector<UndoStep>& steps, const std::string& journalPath,
                                 const UndoNote& noted) {
    // What could not be saved never changed the machine; what was saved is put back below.
    plat::DiscardUnsavedRegistryChanges();
    const plat::RegistrySaveBatch registryBatch;  // saved once, by SaveRegistry
    std::vector<LeftBehind> left;
    Undo undo(left, noted);
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        plat::ClearHostFailure();
        std::visit(undo, *step);
    }
    undo.SaveRegistry();
    plat::ClearHostFailure();
    // The journal goes after the registry save and before the folders, since it sits in the
    // install folder that RemoveMadeFolders may then empty.
    undo.Check(journalPath, plat::RemoveFile(journalPath));
    RemoveMadeFolders(steps, undo);
    return left;
}

std::string DescribeLeftBehind(const std::vector<LeftBehind>& left) {
    std::string text;
    // For example, two items give "a: x\r\nb: y", and an empty list gives "".
    for (const LeftBehind& item : left) text += (text.empty() ? "" : "\r\n") + item.Path + ": " + item.Reason;
    return text;
}

std::vector<LeftBehind> DiscardUndo(const std::vector<UndoStep>& steps, const std::string& journalPath) {
    std::vector<LeftBehind> left;
    Undo undo(left, {});
    for (const UndoStep& step : steps)
        if (const auto* aside = std::get_if<SetAside>(&step)) undo.Check(aside->AsidePath, RemoveWritable(aside->AsidePath));
    plat::ClearHostFailure();
    undo.Check(journalPath, plat::RemoveFile(journalPath));
    return left;
}

UnfinishedInstall SettleUnfinishedInstall(const std::string& folder) {
    const std::string path = folder + text::UndoFile;
    const TextLines lines = ReadTextLines(path, MaxJournalBytes);
    // A missing journal yields the default: not damaged, and nothing left behind.
    if (lines.Result == LinesResult::Missing) {
        plat::ClearHostFailure();  // no journal is no failure
        return {};
    }
    const std::optional<UndoJournal> journal =
        lines.Result == LinesResult::Ok ? ParseUndoJournal(lines.Lines) : std::nullopt;
    if (!journal) return {true, {{path, "damaged"}}};
    return {false, journal->Finished ? DiscardUndo(journal->Steps, path) : Withdraw(journal->Steps, path)};
}

std::string FreeNameBeside(const std::string& path, const char* suffix) {
    std::string name = path + suffix;
    // The candidates are "<path><suffix>" and then the numbers 1 to 999. The loop stops at the
    // first free name, or after 999, and returns the last candidate it tried.
    for (int n = 1; Exists(name) && n < 1000; ++n) name = path + suffix + std::to_string(n);
    return name;
}

}  // namespace app
