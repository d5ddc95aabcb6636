// What an uninstall will work from: the uninstall log and the install record of one
// install folder, read whole and checked before anything is removed. Every path that
// either names must lie inside the install folder (the configuration key, the folders
// the install made above it, the product's registry keys and its shortcuts apart), so
// that a damaged or hostile file can never take away anything else.
#pragma once
#include <string>
#include <vector>

#include "app/install_record.h"

namespace app {

struct UninstallPlan {
    std::string Folder;                   // the install folder, ending with "\"
    std::vector<std::string> Files;       // files of the log, in its order
    std::vector<std::string> Folders;     // folders of the log (ending with "\"), in its order
    std::vector<std::string> OldSystemLinks;  // the log's six fixed shortcut paths
    InstallRecord Record;
};

enum class PlanProblem {
    None,
    LogMissing,
    LogUnreadable,
    LogDamaged,
    RecordMissing,
    RecordDamaged,
};

struct PlanReading {
    PlanProblem Problem = PlanProblem::None;
    std::string File;  // the file that has the problem
    UninstallPlan Plan;
};

// folder: a full Windows path ending with "\".
PlanReading ReadUninstallPlan(const std::string& folder);

// The checks, for tests and for the installer's own use: a path of the log or the
// record that lies inside folder, in a form that names nothing else.
bool IsPathInside(const std::string& path, const std::string& folder);
// A folder an install into installFolder may have made: the folder itself or a parent.
bool IsMadeFolder(const std::string& path, const std::string& installFolder);
// A key below HKEY_CURRENT_USER that an install may have made on its way to its own.
bool IsRecordableKey(const std::string& key);

}  // namespace app
