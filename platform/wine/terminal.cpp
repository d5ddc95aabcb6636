/*
 * Probes the standard output and error descriptors with isatty and fcntl.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <unistd.h>

namespace plat {

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool ErrorStreamIsOpen() { return fcntl(STDERR_FILENO, F_GETFD) != -1; }

}  // namespace plat
