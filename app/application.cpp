#include "app/application.h"

#include <exception>
#include <string_view>

#include "app/action_log.h"
#include "app/error_box.h"
#include "app/log_place.h"
#include "app/exit_status.h"
#include "app/silent.h"
#include "app/texts.h"
#include "platform/command_line.h"
#include "platform/dialogs.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/terminal.h"
#include "platform/textcodec.h"

namespace app {

namespace {

}  // namespace

Application::Application() : Title(text::AppTitle) {
    Main = std::make_unique<MainWindow>();
    Chooser = std::make_unique<FolderChooser>(Main->FolderBox);
    Main->Chooser = Chooser.get();
}

bool Application::Handle(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    static_cast<CommonOptions&>(options) = ParseCommonOptions(args, plat::RawArguments());
    if (options.Error.empty() && options.Folder && !options.Silent)
        options.Error = "--dir needs --silent";
    return options;
}

void PrintUsage(TextOut& out) {
    out << "usage: kodrix-setup [--silent [--dir=FOLDER] [--verbose]] [--log=FILE] | --help\n"
           "       kodrix-setup [/S] [/LOG[=FILE]] [/D=FOLDER] | /?\n"
           "\n"
           "Installs Kodrix v2.5. Without options the installer window opens.\n"
           "\n"
           "  --silent       install without a window: the same steps, with the status\n"
           "                 and progress lines printed here, errors on standard error;\n"
           "                 never a message box\n"
           "  --dir=FOLDER   install folder for --silent, a Windows path (C:\\Kodrix) or a\n"
           "                 host path (/opt/kodrix); default the earlier install's folder,\n"
           "                 else C:\\Kodrixv2.5; never a drive's root\n"
           "  --log=FILE     one line per action with its time, in FILE (UTF-8, CR LF);\n"
           "                 a Windows path or a host path\n"
           "  --verbose      off a terminal, every folder that the tool search enters\n"
           "  --help         this text\n"
           "\n"
           "The Windows switches: /S or /SILENT for --silent, /DIR=FOLDER for --dir,\n"
           "/D=FOLDER, the rest of the line (spaces and all, quotes removed), /LOG=FILE\n"
           "for --log (/LOG alone: a new file in the user's temporary folder), /? for\n"
           "--help.\n"
           "\n"
           "On Linux the machine is the Wine prefix in $WINEPREFIX, or ~/.wine.\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  the command line or the start-up failed; nothing changed\n"
           "  2  cancelled by the user; nothing changed, or every change undone\n"
           "  3  refused before the first change (another install running, no space, the\n"
           "     editor running, a damaged installer, an unusable folder or a drive's root,\n"
           "     the machine busy); nothing changed\n"
           "  4  failed during the install; every change undone\n"
           "  5  failed, and the undo was incomplete: what is left is named\n"
           "  6  a later version is installed and stays; nothing changed\n";
}

namespace {

// Where the start-up and the unattended mode report: the standard streams where they
// lead somewhere; a Windows program started without a console has none, and then what
// would have been printed is shown in one message box when the program ends: the errors
// of the command line, or the usage asked for, which a person typed. An unattended run
// never waits for a person: its errors go into the exit status alone.
class Reports {
public:
    Reports() : streams_(plat::ErrorStreamIsOpen()) {}
    ~Reports() {
        if (unattended_) return;
        if (!errors_.Text().empty())
            plat::ShowMessageBox(plat::Utf8ToCp1250Lossy(errors_.Text()), text::AppTitle, plat::MbOk | plat::MbIconError);
        else if (showOutput_ && !output_.Text().empty())
            plat::ShowMessageBox(plat::Utf8ToCp1250Lossy(output_.Text()), text::AppTitle, plat::MbOk | plat::MbIconInformation);
    }
    void ShowOutputAtEnd() { showOutput_ = true; }
    void Unattended() { unattended_ = true; }
    TextOut& Out() { return streams_ ? StandardOutput() : output_; }
    TextOut& Err() { return streams_ ? StandardError() : errors_; }

private:
    bool streams_;
    bool showOutput_ = false;
    bool unattended_ = false;
    TextBuffer output_;
    TextBuffer errors_;
};

// The log asked for with /LOG or --log=: a host path as given, a Windows path through
// the drive table, no name a new file in the user's temporary folder (known once the
// machine is open). Answers whether there is nothing more to open.
bool OpenLog(const Options& options, ActionLog& log, bool machineOpen, Reports& reports) {
    if (!options.Log || log.IsOpen()) return true;
    if (options.Log->empty() && !machineOpen) return false;
    if (const std::string failure = OpenLogAt(log, *options.Log, "setup"); !failure.empty())
        reports.Err() << "kodrix-setup: the log cannot be written, the install goes on without it: " << failure << "\n";
    else if (options.Log->empty())
        reports.Out() << "kodrix-setup: log: " << log.Path() << EndLine;
    return true;
}

// The run's options and the machine facts that decide it, first in the log.
void LogStart(const Options& options, ActionLog& log) {
    std::string line = "Kodrix v2.5 installer; options: ";
    line += options.Silent ? "unattended" : "the window";
    if (options.Folder) line += ", folder \"" + *options.Folder + "\"";
    if (options.Log) line += ", log " + (options.Log->empty() ? std::string("in the temporary folder") : *options.Log);
    log.Write(line);
}

int RunInstaller(const Options& options, const WindowRunner& runWindows, Reports& reports, ActionLog& log) {
    TextOut& err = reports.Err();
    if (!options.Error.empty()) {
        err << "kodrix-setup: " << options.Error << "\n";
        PrintUsage(err);
        return ExitStartFailed;
    }
    if (options.Help) {
        reports.ShowOutputAtEnd();
        PrintUsage(reports.Out());
        return ExitDone;
    }
    if (options.Silent) reports.Unattended();
    const bool logPending = !OpenLog(options, log, false, reports);
    LogStart(options, log);
    // One install or uninstall at a time: each reads the registry files, changes them and
    // saves its own copy. The lock is held until the program ends.
    std::optional<plat::MachineLock> machineLock;
    try {
        machineLock = plat::TryLockMachine();
        if (!machineLock) {
            err << "kodrix-setup: " << plat::Cp1250ToUtf8(text::OtherInstallRunning) << "\n";
            log.WriteCp1250(std::string("refused: ") + text::OtherInstallRunning);
            return ExitRefused;
        }
        plat::OpenMachine();
    } catch (const plat::MachineError& error) {
        // A registry file that cannot be read gets the product's registry message first.
        try {
            std::rethrow_if_nested(error);
        } catch (const plat::ERegistryException&) {
            err << "kodrix-setup: " << plat::Cp1250ToUtf8(ErrorBoxText(text::RegistryTestError)) << "\n";
        } catch (...) {
        }
        err << "kodrix-setup: " << error.what() << "\n";
        log.Write(std::string("failed: ") + error.what());
        return ExitStartFailed;
    }
    if (logPending) {
        OpenLog(options, log, true, reports);
        LogStart(options, log);
    }
    // A registry that fails while the installer runs ends it the same way, not with a crash.
    try {
        if (options.Silent) return RunSilent(options, reports.Out(), err, log);
        if (!runWindows) {
            err << "kodrix-setup: the installer window is not there yet; install unattended with /S (see /?)\n";
            return ExitStartFailed;
        }
        Application application;
        application.Main->Installation.Log = &log;
        return runWindows(application);
    } catch (const plat::ERegistryException& error) {
        err << "kodrix-setup: " << plat::Cp1250ToUtf8(ErrorBoxText(text::RegistryTestError)) << "\n"
            << "kodrix-setup: " << error.what() << "\n";
        log.Write(std::string("failed: ") + error.what());
        return ExitStartFailed;
    }
}

}  // namespace

int Main(const std::vector<std::string>& args, const WindowRunner& runWindows) {
    Options options = ParseOptions(args);
    options.LiveProgress = plat::StdoutIsTerminal();
    Reports reports;
    ActionLog log;
    const int status = RunInstaller(options, runWindows, reports, log);
    log.Write("exit status " + std::to_string(status));
    return status;
}

}  // namespace app
