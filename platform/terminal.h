// What the program's standard streams are connected to.
#pragma once

namespace plat {

// True when standard output is a terminal, where a line can rewrite itself.
bool StdoutIsTerminal();

}  // namespace plat
