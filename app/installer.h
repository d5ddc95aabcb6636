// The install sequence: fixes the install folder, writes the uninstall log's head,
// unpacks the payload into the folder, writes the editor's configuration, associates
// the file types and creates the shortcuts. It holds everything an install needs and
// tells an observer (the main window, or the unattended mode's terminal) what happens.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/action_log.h"
#include "app/install_record.h"
#include "app/payload_archive.h"
#include "app/withdraw.h"
#include "app/tool_search.h"
#include "app/uninstall_log.h"
#include "archive/extractall.h"
#include "components/shortcuts.h"
#include "components/system_info.h"

namespace app {

// The most entries the uninstall log records; an archive with more fails the install.
inline constexpr std::int32_t NamesLimit = 3000;

// The extensions the editor takes over, in the order they are associated.
extern const char* const Extensions[11];

// What the install sequence reports, in the order it happens. Texts are Windows-1250.
class InstallObserver {
public:
    virtual ~InstallObserver() = default;

    // The status line's new text; it is shown at once.
    virtual void StatusChanged(const std::string& text) = 0;
    // The sequence has begun (after its first status): from here on nothing may start it
    // again, as window messages are let through while the payload is unpacked.
    virtual void InstallStarted() = 0;
    // The payload's extraction begins: from now on Installer::CurrentItem() names the
    // entry being extracted, to be shown whenever the engine lets messages through.
    virtual void ExtractionStarted() = 0;
    // The item being worked on has changed outside the extraction (the tool search
    // entered a folder); it is shown at once, as no messages are let through then.
    virtual void ProgressChanged(const std::string& item) = 0;
    // Everything is installed.
    virtual void InstallFinished() = 0;
    // The install folder as a full path, ending with a backslash, before anything is
    // written into it.
    virtual void TargetFolderFixed(const std::string& /*folder*/) {}
    // The error that ended the sequence; nothing after it was done. Installer::
    // FailureDetail() may add what failed where.
    virtual void InstallFailed(const std::string& message) = 0;
    // After a failure or a cancel that came after the first change: what the undo could
    // not put back (nothing: the machine is as it was before).
    virtual void ChangesWithdrawn(const std::vector<LeftBehind>& /*left*/) {}
    // The tool search has walked a drive's root ("c:\\"), entering that many folders.
    virtual void DriveSearched(const std::string& /*root*/, std::uint64_t /*folders*/) {}
};

// How far an install has come. Permille moves with the bytes unpacked up to
// UnpackedPermille, then with the steps after the unpacking (the search drive by drive,
// the configuration, the associations, the shortcuts) up to 1000 when it is done.
struct InstallProgress {
    // Where each step ends.
    static constexpr int UnpackedPermille = 800, SearchedPermille = 920, ConfiguredPermille = 940,
                         AssociatedPermille = 970, LinkedPermille = 995, DonePermille = 1000;
    int Permille = 0;
    std::int32_t Entries = 0, TotalEntries = 0;  // the payload's entries unpacked
    std::uint64_t Bytes = 0, TotalBytes = 0;     // their bytes, unpacked
};

// How a run ended, from the machine's side.
enum class InstallOutcome {
    Done,        // installed
    Refused,     // stopped before the first change: nothing was changed
    Cancelled,   // the user stopped it; every change undone
    Withdrawn,   // failed; every change undone
    Incomplete,  // failed or cancelled, and the undo left something (ChangesWithdrawn says what)
    Newer,       // a later version is installed and stays: nothing was changed
};

class Installer {
public:
    // Gathers the machine's facts and sets up
    // the shortcuts: Kodrix.exe as "Kodrix" on the desktop, in SendTo and in the Start Menu.
    explicit Installer(InstallObserver& observer);
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    // Installs into the folder typed by the user (empty: the current folder). Answers
    // true when everything is installed; otherwise the observer has been told the first
    // error, the steps after it were not run and those before it were undone.
    bool Run(const std::string& folder);
    InstallOutcome Outcome() const { return outcome_; }
    bool Running() const { return running_; }

    // Asked between steps and whenever the engine lets messages through: true stops the
    // install and undoes it.
    std::function<bool()> StopRequested;
    // Asked when a later version is installed (its version given): true replaces it.
    // Without an answer, the install is refused.
    std::function<bool(const std::string& installedVersion)> AllowDowngrade;
    // Raises InstallCancelled when StopRequested answers true while the sequence runs; a
    // message pump calls it after dispatching, outside the window system's own frames.
    void CheckStop() const;

    // Searches the fixed and network drives for the tools and writes the editor's
    // configuration under the current user's key. Raises on a registry error.
    void WriteConfiguration();

    // The install folder, ending with a backslash.
    const std::string& TargetFolder() const { return targetFolder_; }
    // Full paths of what the extraction went through, in its order.
    const std::vector<std::string>& Names() const { return names_; }
    // The entry being extracted, or the folder the tool search entered last.
    const std::string& CurrentItem() const { return currentItem_; }
    // How far the sequence has come; read whenever the engine lets messages through.
    InstallProgress Progress() const;
    // After a failed run: the path that failed and the host's reason ("C:\Kodrix\Data:
    // read-only file system"), or the limit that was met; empty when not known.
    const std::string& FailureDetail() const { return failureDetail_; }
    const ToolFields& Tools() const { return tools_; }
    const components::SystemInfo& System() const { return system_; }
    components::Shortcuts& Shortcuts() { return shortcuts_; }

    // The payload archive's bytes; by default the running program's "ZIP" resource 1.
    std::function<std::vector<unsigned char>()> LoadPayload;
    // Where each action is noted as it is done; none when null.
    ActionLog* Log = nullptr;

private:
    void Sequence(const std::string& folder);
    void Change(const std::string& folder);
    void FixTargetFolder(const std::string& folder);
    void WithdrawUnfinished();
    void CheckBeforeChanges();
    void CheckSpace();
    void BeginJournal(bool makeFolder);
    std::string ShownFolder() const;
    void Journal(UndoStep step);
    void PrepareFile(const std::string& path);
    void PrepareRegistry();
    void PrepareExtraction();
    bool IsUsersFile(const SetAside& aside) const;
    void Finish();
    void WithdrawChanges();
    void SetStatus(const char* text);
    void UnpackPayload();
    void KeepMadeNames(const std::vector<ziparchive::FailedEntry>& failed);
    void WriteNames();
    void RecordFiles();
    void ReadEarlierRecord();
    void RecordNewKeys();
    void CreateShortcuts();
    void RecordShortcuts();
    void RegisterForRemoval();
    void FolderEntered(const std::string& folder);
    void SetStep(int permille);
    void Note(std::string_view utf8) const;
    void NoteCp1250(std::string_view text) const;

    InstallObserver& observer_;
    InstallOutcome outcome_ = InstallOutcome::Refused;
    std::unique_ptr<PayloadArchive> payload_;
    UndoJournalWriter journal_;
    std::vector<UndoStep> steps_;  // what the journal holds, in its order
    bool changing_ = false;        // the first change has been made (the journal exists)
    bool running_ = false;         // the sequence runs: a stop request is obeyed
    components::Shortcuts shortcuts_;
    components::SystemInfo system_;
    TextFile uninstallLog_;
    InstallRecordWriter record_;
    InstallRecord earlier_;  // what an earlier install into the same folder made
    std::uint64_t installedBytes_ = 0;
    std::vector<std::string> names_;
    std::string currentItem_;
    std::int32_t extractedCount_ = 0;          // entries the extraction has taken
    std::vector<std::uint64_t> bytesBefore_{0};  // unpacked bytes of the entries before each
    int stepPermille_ = 0;                     // after the unpacking: the last step reached
    ToolFields tools_;
    std::string targetFolder_;
    std::string failureDetail_;
};

}  // namespace app
