// Taking an install off the machine, from its uninstall log and install record: the
// files it wrote (a file changed since is kept), the folders it made once they are
// empty, its shortcuts (only those that still start this install's editor), the
// configuration key, the associations (the previous owner's key comes back), the entry
// in the list of installed programs, the registry keys it made, and last the log, the
// record and the uninstall program itself.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/uninstall/uninstall_plan.h"

namespace app {

enum class KeptReason {
    ChangedFile,         // the user changed it since the install
    NotAFile,            // something else stands where the install wrote a file
    UnrecordedFile,      // the record does not know what was written there
    FolderWithUserFiles, // still holds what the install did not put there
    ForeignAssociation,  // the extension has another owner now
    ForeignShortcut,     // a shortcut of the same name that starts another program
};

struct KeptItem {
    KeptReason Reason;
    std::string What;  // a path, or an extension key such as ".php"
    bool operator==(const KeptItem&) const = default;
};

struct FailedItem {
    std::string What;    // a path, or a registry key
    std::string Reason;  // the host's reason or the registry's message
};

struct UninstallReport {
    std::vector<KeptItem> Kept;
    std::vector<FailedItem> Failed;
};

class Uninstaller {
public:
    explicit Uninstaller(UninstallPlan plan) : plan_(std::move(plan)) {}

    // The running program's own file when it is part of this install (the installed
    // Uninstall.exe): it is left to RemoveProgramAfterExit, and the folders with it.
    std::string RunningProgram;
    // Told what is being removed, for a progress line.
    std::function<void(const std::string&)> OnProgress;

    // Removes everything; what stays is in the report.
    UninstallReport Run();

private:
    void Progress(const std::string& what);
    void RemoveFiles();
    void RemoveShortcuts();
    void RemoveRegistry();
    void RemoveAssociations();
    void RemoveFolders();
    void RemoveOwnFiles();
    void RemoveFolder(const std::string& folder);
    bool InsideKept(const std::string& folder) const;
    void Fail(const std::string& what);
    template <typename Step>
    void RegistryStep(const std::string& what, Step step);

    UninstallPlan plan_;
    UninstallReport report_;
    std::vector<std::string> emptiedFolders_;  // parents of removed files
};

}  // namespace app
