// The program: the application object with its two windows, the default error handler
// around event handlers, and the command line (no options: the window; --silent: the
// same install sequence without one).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/folder_chooser.h"
#include "app/main_window.h"
#include "app/switches.h"
#include "app/text_out.h"

namespace app {

class Application {
public:
    // Sets the title, creates the main window and then the hidden folder chooser.
    Application();

    std::string Title;
    std::unique_ptr<MainWindow> Main;
    std::unique_ptr<FolderChooser> Chooser;

    // Runs an event handler; an exception that leaves it goes to the default error
    // handler (the "Instalator" box). Answers false when that happened.
    bool Handle(const std::function<void()>& handler);
};

struct Options : CommonOptions {
    bool LiveProgress = false;  // stdout is a terminal: one self-rewriting progress line
};
Options ParseOptions(const std::vector<std::string>& args);
void PrintUsage(TextOut& out);

// The window toolkit's main loop over an application; none in a headless build.
using WindowRunner = std::function<int(Application&)>;

// The whole program; without a window runner only the unattended mode installs.
int Main(const std::vector<std::string>& args, const WindowRunner& runWindows = {});

}  // namespace app
