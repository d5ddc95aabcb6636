// The unattended install: the install sequence observed by the terminal. The status and
// progress lines go to out as they change; the error box's text goes to err, and the
// exit status says what became of the machine.
#include "app/silent.h"

#include "app/folder_text.h"
#include "app/formatted.h"
#include "app/uninstall_entry.h"
#include "app/exit_status.h"
#include "app/safety_texts.h"
#include "app/installer.h"
#include "app/terminal_observer.h"
#include "app/texts.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/interrupt.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace app {

namespace {

std::string Utf8(const std::string& cp1250) { return plat::Cp1250ToUtf8(cp1250); }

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

void PrintSummary(Installer& installer, TextOut& out) {
    const std::string& folder = installer.TargetFolder();
    out << "\nKodrix v2.5 is installed.\n"
        << "  files:     " << TerminalPath(folder) << ", " << installer.Names().size() << " entries\n"
        << "  log:       " << TerminalPath(folder + text::LogFile) << "\n"
        << "  registry:  HKEY_CURRENT_USER\\" << text::ConfigKey << " (86 values)\n"
        << "             HKEY_CLASSES_ROOT\\KodrixFile and the keys of .php .php3 .php4 .phtml\n"
        << "             .cgi .pl .js .css .sql .thtm .eth (an older key moved to KrT.<ext>)\n";
    const char* label = "  shortcuts: ";
    for (const std::string& link : installer.Shortcuts().Written) {
        out << label << TerminalPath(link) << "\n";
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

int RunSilent(const Options& options, TextOut& out, TextOut& err, ActionLog& log) {
    // Over an existing install by default, where the list of installed programs says it is.
    std::string folder = ShownFolder(InstalledFolder().value_or(text::DefaultFolder));
    if (options.Folder) {
        auto argument = InstallFolderArgument(*options.Folder);
        if (!argument) {
            err << "kodrix-setup: not a folder of this machine: " << *options.Folder << "\n";
            log.Write("refused: not a folder of this machine: " + *options.Folder);
            return ExitStartFailed;
        }
        folder = *argument;
    }
    // Nobody deploys a program into a drive's root, where its removal would meet
    // everything else on the drive.
    if (const std::optional<std::string> full = plat::FullWindowsPath(folder); full && IsDriveRoot(*full)) {
        const std::string message = Formatted(text::DriveRootRefused, {*full});
        err << "kodrix-setup: " << Utf8(message) << "\n"
            << "kodrix-setup: " << Utf8(*full) << ": the root of a drive\n";
        log.WriteCp1250("refused: " + message);
        return ExitRefused;
    }

    TerminalObserver terminal(out, err, options);
    Installer installer(terminal);
    installer.Log = &log;
    terminal.Progress = [&installer] { return installer.Progress(); };
    plat::CatchInterrupts();
    installer.StopRequested = plat::InterruptRequested;
    plat::EventHooks events;
    events.pump = [&] {
        terminal.Pump(installer);
        installer.CheckStop();
    };
    HostHooks hooks(std::move(events), [&](const std::string& text, const std::string& caption, unsigned) {
        terminal.EndProgress();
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
