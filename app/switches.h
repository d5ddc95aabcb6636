// Command-line switches of the installer's programs: the GNU forms and the Windows
// installers' ones, which match without regard to case ("/s", "/D=").
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// True when arg begins with name (upper case), compared without regard to case.
bool IsSwitch(const std::string& arg, std::string_view name);

// The switches that both programs take.
enum class CommonSwitch { Help, Silent, Folder, None };

// Recognises --help, -h, /?, --silent, /S, /SILENT, --dir=, /DIR= and /D= (the rest of
// the line, spaces and all: "/D=C:\Program Files\Kodrix" arrives as two words) at
// args[i]; a folder goes to folder, and i moves past what /D= took.
CommonSwitch ReadCommonSwitch(const std::vector<std::string>& args, std::size_t& i, std::optional<std::string>& folder);

}  // namespace app
