// The program's command line and its own file.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The arguments after the program's name, in UTF-8. Windows hands the program one line
// of wide text, split here as its C runtime splits it (argv would be in the system's
// ANSI code page, which cannot hold every name); elsewhere argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The command line after the program's name, as the program was given it (UTF-8), for
// switches that take the rest of the line; nullopt where arguments arrive already split.
std::optional<std::string> RawArguments();

// The running program's own file as a Windows path (Windows-1250, through the drive
// table); nullopt when no drive covers it or its name does not fit the code page.
std::optional<std::string> ProgramPath();

}  // namespace plat
