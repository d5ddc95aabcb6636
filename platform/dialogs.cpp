// The handler that a toolkit or a test installs on the current host, else the backend's
// own box.
#include "platform/dialogs.h"

#include <utility>

#include "platform/host_state.h"

namespace plat {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::exchange(CurrentHostState().messageBox, std::move(handler));
    return previous ? previous : DefaultMessageBox;
}

int ShowMessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    const MessageBoxHandler& chosen = CurrentHostState().messageBox;
    const std::string boxText(text), boxCaption(caption);
    return chosen ? chosen(boxText, boxCaption, flags) : DefaultMessageBox(boxText, boxCaption, flags);
}

}  // namespace plat
