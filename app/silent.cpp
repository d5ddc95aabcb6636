// The unattended install: the install sequence observed by the terminal. The status and
// progress lines go to out as they change; the error box's text goes to err, and the
// exit status says what became of the machine.
#include "app/silent.h"

#include <iostream>

#include "app/error_box.h"
#include "app/folder_text.h"
#include "app/uninstall_entry.h"
#include "app/exit_status.h"
#include "app/safety_texts.h"
#include "app/installer.h"
#include "app/texts.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/interrupt.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace app {

namespace {

std::string Utf8(const std::string& cp1250) { return plat::Cp1250ToUtf8(cp1250); }

// Windows path with its host path beside it, when the drive table knows one.
std::string Where(const std::string& winPath) {
    std::string text = Utf8(winPath);
    if (auto host = plat::ToHostPath(winPath); host && *host != winPath) text += "  (" + *host + ")";
    return text;
}

// Restores the engine's event hooks and the message box handler on the way out.
class HostHooks {
public:
    HostHooks(plat::EventHooks events, plat::MessageBoxHandler box)
        : events_(plat::SetEventHooks(std::move(events))), box_(plat::SetMessageBoxHandler(std::move(box))) {}
    ~HostHooks() {
        plat::SetEventHooks(std::move(events_));
        plat::SetMessageBoxHandler(std::move(box_));
    }
    HostHooks(const HostHooks&) = delete;
    HostHooks& operator=(const HostHooks&) = delete;

private:
    plat::EventHooks events_;
    plat::MessageBoxHandler box_;
};

// The install page's two lines on a terminal. On a terminal the progress line rewrites
// itself; elsewhere every one is kept.
class TerminalObserver : public InstallObserver {
public:
    TerminalObserver(std::ostream& out, std::ostream& err, bool liveProgress)
        : out_(out), err_(err), live_(liveProgress) {}

    // While the payload is unpacked the entry being extracted is shown whenever the
    // engine lets messages through, as the window's timer would.
    void Pump(const Installer& installer) {
        if (extracting_) ShowProgress(installer.CurrentItem());
    }
    // Ends a self-rewriting progress line.
    void EndProgress() {
        if (progressPending_) out_ << "\r\033[K";
        progressPending_ = false;
    }

    void StatusChanged(const std::string& text) override {
        if (text == shownStatus_) return;
        shownStatus_ = text;
        EndProgress();
        out_ << Utf8(shownStatus_) << std::endl;
    }
    void InstallStarted() override {}
    void ExtractionStarted() override { extracting_ = true; }
    void ProgressChanged(const std::string& item) override { ShowProgress(item); }
    void InstallFinished() override { EndProgress(); }
    void InstallFailed(const std::string& message) override {
        EndProgress();
        out_.flush();
        err_ << "kodrix-setup: " << Utf8(ErrorBoxText(message)) << "\n";
        if (ShowDetail) ShowDetail();
    }

    std::function<void()> ShowDetail;
    void ChangesWithdrawn(const std::vector<LeftBehind>& left) override {
        if (left.empty()) {
            err_ << "kodrix-setup: " << Utf8(text::Withdrawn) << "\n";
            return;
        }
        err_ << "kodrix-setup: " << Utf8(text::NotAllWithdrawn) << "\n";
        for (const LeftBehind& item : left) err_ << "  " << Where(item.Path) << ": " << Utf8(item.Reason) << "\n";
    }

private:
    void ShowProgress(const std::string& item) {
        if (item == shownProgress_) return;
        shownProgress_ = item;
        if (live_) {
            out_ << "\r\033[K  " << Utf8(shownProgress_) << std::flush;
            progressPending_ = true;
        } else {
            out_ << "  " << Utf8(shownProgress_) << "\n";
        }
    }

    std::ostream& out_;
    std::ostream& err_;
    const bool live_;
    bool extracting_ = false;
    bool progressPending_ = false;
    std::string shownStatus_, shownProgress_;
};

int StatusOf(InstallOutcome outcome) {
    switch (outcome) {
    case InstallOutcome::Done: return ExitDone;
    case InstallOutcome::Refused: return ExitRefused;
    case InstallOutcome::Cancelled: return ExitCancelled;
    case InstallOutcome::Withdrawn: return ExitWithdrawn;
    case InstallOutcome::Incomplete: return ExitIncomplete;
    case InstallOutcome::Newer: return ExitNewerInstalled;
    }
    return ExitIncomplete;
}

void PrintSummary(Installer& installer, std::ostream& out) {
    const std::string& folder = installer.TargetFolder();
    out << "\nKodrix v2.5 is installed.\n"
        << "  files:     " << Where(folder) << ", " << installer.Names().size() << " entries\n"
        << "  log:       " << Where(folder + text::LogFile) << "\n"
        << "  registry:  HKEY_CURRENT_USER\\" << text::ConfigKey << " (86 values)\n"
        << "             HKEY_CLASSES_ROOT\\KodrixFile and the keys of .php .php3 .php4 .phtml\n"
        << "             .cgi .pl .js .css .sql .thtm .eth (an older key moved to KrT.<ext>)\n";
    const char* label = "  shortcuts: ";
    for (const std::string& link : installer.Shortcuts().Written) {
        out << label << Where(link) << "\n";
        label = "             ";
    }
}

}  // namespace

std::optional<std::string> InstallFolderArgument(const std::string& utf8) {
    if (!utf8.empty() && utf8.front() == '/') {
        auto win = plat::FromHostPath(utf8);
        if (!win) return std::nullopt;
        return plat::Utf8ToCp1250(*win);  // FromHostPath answers the host's UTF-8 names
    }
    return plat::Utf8ToCp1250(utf8);
}

int RunSilent(const Options& options, std::ostream& out, std::ostream& err) {
    // Over an existing install by default, where the list of installed programs says it is.
    std::string folder = ShownFolder(InstalledFolder().value_or(text::DefaultFolder));
    if (options.Folder) {
        auto argument = InstallFolderArgument(*options.Folder);
        if (!argument) {
            err << "kodrix-setup: not a folder of this machine: " << *options.Folder << "\n";
            return 2;
        }
        folder = *argument;
    }

    TerminalObserver terminal(out, err, options.LiveProgress);
    Installer installer(terminal);
    plat::CatchInterrupts();
    installer.StopRequested = plat::InterruptRequested;
    plat::EventHooks events;
    events.pump = [&] {
        terminal.Pump(installer);
        installer.CheckStop();
    };
    HostHooks hooks(std::move(events), [&err](const std::string& text, const std::string& caption, unsigned) {
        err << Utf8(caption) << ": " << Utf8(text) << "\n";
        return plat::IdOk;
    });

    // The failure's detail comes before the line that says whether it was undone.
    terminal.ShowDetail = [&] {
        if (!installer.FailureDetail().empty()) err << "kodrix-setup: " << Utf8(installer.FailureDetail()) << "\n";
    };
    if (!installer.Run(folder)) return StatusOf(installer.Outcome());
    PrintSummary(installer, out);
    return ExitDone;
}

}  // namespace app
