// The program: the application object with its two windows, the default error handler
// around event handlers, and the command line (no options: the window; --silent: the
// same install sequence without one).
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/mglowny.h"
#include "app/unit2.h"

namespace app {

class Application {
public:
    // Sets the title, creates the main window (measuring the clock takes half a second)
    // and then the hidden folder chooser.
    Application();

    std::string Title;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;

    // Runs an event handler; an exception that leaves it goes to the default error
    // handler (the "Instalator" box). Answers false when that happened.
    bool Handle(const std::function<void()>& handler);
};

struct Options {
    bool Help = false;
    bool Silent = false;
    std::optional<std::string> Folder;  // --dir, as given (UTF-8)
    std::string Error;                  // a bad command line
    bool LiveProgress = false;          // stdout is a terminal: one self-rewriting progress line
};
Options ParseOptions(const std::vector<std::string>& args);
void PrintUsage(std::ostream& out);

// The window toolkit's main loop over an application; none in a headless build.
using WindowRunner = std::function<int(Application&)>;
void SetWindowRunner(WindowRunner runner);

// The install folder as a Windows path (Windows-1250): a host path (beginning with "/")
// through the drive that covers it, anything else as a Windows path. Nullopt when the
// text cannot be one.
std::optional<std::string> InstallFolderArgument(const std::string& utf8);

// Runs the install sequence without a window; status and progress lines go to out,
// an error to err. Answers the exit status.
int RunSilent(const Options& options, std::ostream& out, std::ostream& err);

// The whole program.
int Main(const std::vector<std::string>& args);

}  // namespace app
