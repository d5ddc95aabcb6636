#include "platform/dialogs.h"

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

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler = HeadlessMessageBox;
    return handler;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    if (!handler) handler = HeadlessMessageBox;
    return std::exchange(Handler(), std::move(handler));
}

int ShowMessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    return Handler()(std::string(text), std::string(caption), flags);
}

}  // namespace plat
