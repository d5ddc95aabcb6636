// The installer's windows on the screen: the main window and the folder chooser drawn by
// the window toolkit, its event loop serving them (and pumping during extraction).
#pragma once
#include "app/application.h"

namespace app {

// The window runner that the program passes to Main: 2 with a message on stderr when
// there is no display, otherwise 0 when the main window has closed.
int RunWindows(Application& application);

}  // namespace app
