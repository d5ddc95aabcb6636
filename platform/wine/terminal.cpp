#include "platform/terminal.h"

#include <unistd.h>

namespace plat {

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

}  // namespace plat
