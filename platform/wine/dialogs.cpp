#include "platform/dialogs.h"

#include "platform/host_state.h"
#include "platform/textcodec.h"

#include <cstdio>
#include <utility>

namespace plat {
namespace {

// Nobody reads the box on stderr: a question is answered No.
int HeadlessMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    std::fprintf(stderr, "[%s] %s\n", Cp1250ToUtf8(caption).c_str(), Cp1250ToUtf8(text).c_str());
    return UnansweredBox(flags);
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::exchange(CurrentHostState().messageBox, std::move(handler));
    return previous ? previous : HeadlessMessageBox;
}

int ShowMessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    const MessageBoxHandler& chosen = CurrentHostState().messageBox;
    const std::string boxText(text), boxCaption(caption);
    return chosen ? chosen(boxText, boxCaption, flags) : HeadlessMessageBox(boxText, boxCaption, flags);
}

}  // namespace plat
