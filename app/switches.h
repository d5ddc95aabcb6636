// Command-line switches of the installer's programs: the GNU forms and the Windows
// installers' ones, which match without regard to case ("/s", "/D=").
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What both programs take: --help, -h, /?; --silent, /S, /SILENT; --dir=, /DIR= and /D=
// (the rest of the line, spaces and all, its quotes removed: deployment tools write both
// /D=C:\Program Files\Kodrix and "/D=C:\Program Files\Kodrix"); --log=, /LOG= and /LOG (a
// log file; without a name, a new one in the user's temporary folder); --verbose.
struct CommonOptions {
    bool Help = false;
    bool Silent = false;
    bool Verbose = false;               // off a terminal: every folder the tool search enters
    std::optional<std::string> Folder;  // as given (UTF-8)
    std::optional<std::string> Log;     // as given (UTF-8); empty: a new file's default place
    std::string Error;                  // a bad command line
};
// args: the words after the program's name. rawLine: the same line unsplit, where the
// system gives one (Windows): /D= takes its rest exactly, runs of spaces included.
CommonOptions ParseCommonOptions(const std::vector<std::string>& args,
                                 const std::optional<std::string>& rawLine = std::nullopt);

// The text after the /D= switch of a command line, quotes removed and trailing spaces
// cut; nullopt when the line has no /D= switch.
std::optional<std::string> FolderAfterSwitch(std::string_view rawLine);

}  // namespace app
