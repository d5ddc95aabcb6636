#include "app/application.h"

#include <iostream>

#include "app/error_box.h"
#include "app/silent.h"
#include "app/texts.h"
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
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h")
            options.Help = true;
        else if (arg == "--silent")
            options.Silent = true;
        else if (arg.rfind("--dir=", 0) == 0)
            options.Folder = arg.substr(6);
        else
            options.Error = "unknown option: " + arg;
    }
    if (options.Error.empty() && options.Folder && !options.Silent)
        options.Error = "--dir needs --silent";
    return options;
}

void PrintUsage(std::ostream& out) {
    out << "usage: kodrix-setup [--silent [--dir=FOLDER]] | --help\n"
           "\n"
           "Installs Kodrix v2.5. Without options the installer window opens.\n"
           "\n"
           "  --silent       install without a window: the same steps, with the status\n"
           "                 and progress lines printed here; exit status 0 on success,\n"
           "                 1 with the error message otherwise\n"
           "  --dir=FOLDER   install folder for --silent, a Windows path (C:\\Kodrix) or a\n"
           "                 host path (/opt/kodrix); default C:\\Kodrixv2.5\n"
           "  --help         this text\n"
           "\n"
           "The machine is the Wine prefix in $WINEPREFIX, or ~/.wine.\n";
}

void SetWindowRunner(WindowRunner runner) { Runner() = std::move(runner); }

int Main(const std::vector<std::string>& args) {
    Options options = ParseOptions(args);
    options.LiveProgress = plat::StdoutIsTerminal();
    if (!options.Error.empty()) {
        std::cerr << "kodrix-setup: " << options.Error << "\n";
        PrintUsage(std::cerr);
        return 2;
    }
    if (options.Help) {
        PrintUsage(std::cout);
        return 0;
    }
    try {
        plat::OpenMachine();
    } catch (const plat::MachineError& error) {
        std::cerr << "kodrix-setup: " << error.what() << "\n";
        return 1;
    }
    // The system-information component reads the registry as the installer starts, before
    // any handler could show an error: a registry that cannot be read ends the run here,
    // before anything is written.
    try {
        if (options.Silent) return RunSilent(options, std::cout, std::cerr);
        if (!Runner()) {
            std::cerr << "kodrix-setup: this build has no installer window; use --silent (see --help)\n";
            return 2;
        }
        Application application;
        return Runner()(application);
    } catch (const plat::ERegistryException& error) {
        std::cerr << "kodrix-setup: " << plat::Cp1250ToUtf8(ErrorBoxText(text::RegistryTestError)) << "\n"
                  << "kodrix-setup: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace app
