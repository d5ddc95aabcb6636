#include "platform/terminal.h"

#include <windows.h>

namespace plat {

// A console answers GetConsoleMode; a pipe or a file does not.
bool StdoutIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// A windows program started from the desktop, or from a console without redirection,
// has no standard error handle at all.
bool ErrorStreamIsOpen() {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace plat
