// What the program's standard streams are connected to.
#pragma once

namespace plat {

// True when standard output is a terminal, where a line can rewrite itself.
bool StdoutIsTerminal();

// True when standard error leads somewhere: a console, a pipe or a file. A Windows
// program started without a console has none.
bool ErrorStreamIsOpen();

}  // namespace plat
