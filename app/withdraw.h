// Putting the machine back from an undo journal: after a failed or cancelled install, and
// when the next run finds the journal of one that was killed.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/undo_journal.h"

namespace app {

// Something the undo could not put back: where, and the host's reason.
struct LeftBehind {
    std::string Path;
    std::string Reason;
    bool operator==(const LeftBehind&) const = default;
};

// Undoes the steps, last first: files this install made are removed, files it set aside
// come back, registry keys return to their snapshots; then the journal file goes, and
// last the folders that the install made, each when it is empty. Answers what is left.
// Each step, as it is put back, is told to noted ("removed C:\\K\\a.txt"), for a log.
using UndoNote = std::function<void(const std::string& step)>;
std::vector<LeftBehind> Withdraw(const std::vector<UndoStep>& steps, const std::string& journalPath,
                                 const UndoNote& noted = {});

// "path: reason" for each, a line each (CR LF between them).
std::string DescribeLeftBehind(const std::vector<LeftBehind>& left);

// After a finished install: the set-aside copies and the journal go. Answers what could
// not be removed (the install itself stands).
std::vector<LeftBehind> DiscardUndo(const std::vector<UndoStep>& steps, const std::string& journalPath);

// What became of an install that a kill stopped part way, found by its journal in the
// install folder: finished (its journal is marked so) or undone.
struct UnfinishedInstall {
    bool Damaged = false;  // the journal could not be read: nothing was done
    std::vector<LeftBehind> Left;
};
UnfinishedInstall SettleUnfinishedInstall(const std::string& folder);

// A name beside path that nothing uses yet: "<path><suffix>", then "<path><suffix>1", ...
std::string FreeNameBeside(const std::string& path, const char* suffix);
// Where a file that an install replaces waits until the install stands or is undone.
inline std::string AsideName(const std::string& path) { return FreeNameBeside(path, ".kxold"); }

}  // namespace app
