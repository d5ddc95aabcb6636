#include "app/application.h"

#include <exception>
#include <iostream>
#include <sstream>
#include <string_view>

#include "app/error_box.h"
#include "app/exit_status.h"
#include "app/silent.h"
#include "app/texts.h"
#include "platform/dialogs.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/terminal.h"
#include "platform/textcodec.h"

namespace app {

namespace {

WindowRunner& Runner() {
    static WindowRunner runner;
    return runner;
}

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
    static_cast<CommonOptions&>(options) = ParseCommonOptions(args);
    if (options.Error.empty() && options.Folder && !options.Silent)
        options.Error = "--dir needs --silent";
    return options;
}

void PrintUsage(std::ostream& out) {
    out << "usage: kodrix-setup [--silent [--dir=FOLDER]] | --help\n"
           "       kodrix-setup /S [/D=FOLDER] | /?\n"
           "\n"
           "Installs Kodrix v2.5. Without options the installer window opens.\n"
           "\n"
           "  --silent       install without a window: the same steps, with the status\n"
           "                 and progress lines printed here, errors on standard error\n"
           "  --dir=FOLDER   install folder for --silent, a Windows path (C:\\Kodrix) or a\n"
           "                 host path (/opt/kodrix); default the earlier install's folder,\n"
           "                 else C:\\Kodrixv2.5\n"
           "  --help         this text\n"
           "\n"
           "The Windows switches: /S or /SILENT for --silent, /DIR=FOLDER for --dir, and\n"
           "/D=FOLDER, the rest of the line (spaces and all, unquoted), /? for --help.\n"
           "\n"
           "On Linux the machine is the Wine prefix in $WINEPREFIX, or ~/.wine.\n"
           "\n"
           "Exit status: 0 done; 1 bad command line or start-up; 2 cancelled (nothing changed,\n"
           "or every change undone); 3 refused before the first change (another install\n"
           "running, no space, the editor running, a damaged installer, an unusable folder,\n"
           "the machine busy); 4 failed, every change undone; 5 failed, and what could not\n"
           "be undone is named; 6 a later version is installed.\n";
}

void SetWindowRunner(WindowRunner runner) { Runner() = std::move(runner); }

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
        if (!errors_.str().empty())
            plat::ShowMessageBox(plat::Utf8ToCp1250Lossy(errors_.str()), text::AppTitle, plat::MbOk | plat::MbIconError);
        else if (showOutput_ && !output_.str().empty())
            plat::ShowMessageBox(plat::Utf8ToCp1250Lossy(output_.str()), text::AppTitle, plat::MbOk | plat::MbIconInformation);
    }
    void ShowOutputAtEnd() { showOutput_ = true; }
    void Unattended() { unattended_ = true; }
    std::ostream& Out() { return streams_ ? std::cout : output_; }
    std::ostream& Err() { return streams_ ? std::cerr : errors_; }

private:
    bool streams_;
    bool showOutput_ = false;
    bool unattended_ = false;
    std::ostringstream output_;
    std::ostringstream errors_;
};

int Run(const Options& options, Reports& reports) {
    std::ostream& err = reports.Err();
    if (!options.Error.empty()) {
        err << "kodrix-setup: " << options.Error << "\n";
        PrintUsage(err);
        return 2;
    }
    if (options.Help) {
        reports.ShowOutputAtEnd();
        PrintUsage(reports.Out());
        return 0;
    }
    if (options.Silent) reports.Unattended();
    // One install or uninstall at a time: each reads the registry files, changes them and
    // saves its own copy. The lock is held until the program ends.
    std::optional<plat::MachineLock> machineLock;
    try {
        machineLock = plat::TryLockMachine();
        if (!machineLock) {
            err << "kodrix-setup: " << plat::Cp1250ToUtf8(text::OtherInstallRunning) << "\n";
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
        return 1;
    }
    // A registry that fails while the installer runs ends it the same way, not with a crash.
    try {
        if (options.Silent) return RunSilent(options, reports.Out(), err);
        if (!Runner()) {
            err << "kodrix-setup: the installer window is not there yet; install unattended with /S (see /?)\n";
            return 1;
        }
        Application application;
        return Runner()(application);
    } catch (const plat::ERegistryException& error) {
        err << "kodrix-setup: " << plat::Cp1250ToUtf8(ErrorBoxText(text::RegistryTestError)) << "\n"
            << "kodrix-setup: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace

int Main(const std::vector<std::string>& args) {
    Options options = ParseOptions(args);
    options.LiveProgress = plat::StdoutIsTerminal();
    Reports reports;
    return Run(options, reports);
}

}  // namespace app
