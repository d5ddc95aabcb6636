// Command-line switches of the installer's programs: the GNU forms and the Windows
// installers' ones, which match without regard to case ("/s", "/D=").
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What both programs take: --help, -h, /?; --silent, /S, /SILENT; --dir=, /DIR= and /D=
// (the rest of the line, spaces and all: "/D=C:\Program Files\Kodrix" arrives as two
// words).
struct CommonOptions {
    bool Help = false;
    bool Silent = false;
    std::optional<std::string> Folder;  // as given (UTF-8)
    std::string Error;                  // a bad command line
};
CommonOptions ParseCommonOptions(const std::vector<std::string>& args);

}  // namespace app
