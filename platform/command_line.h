// The program's command line.
#pragma once
#include <string>
#include <vector>

namespace plat {

// The arguments after the program's name, in UTF-8. Windows hands the program one line
// of wide text, split here as its C runtime splits it (argv would be in the system's
// ANSI code page, which cannot hold every name); elsewhere argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace plat
