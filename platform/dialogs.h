// Modal message boxes. There is no window toolkit underneath by default: the headless
// handler writes the box to stderr and answers as UnansweredBox does. A toolkit (or a
// test) installs its own handler.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Flags and answers with their Windows values.
enum MessageBoxFlags : unsigned {
    MbOk = 0x00,
    MbYesNo = 0x04,
    MbIconError = 0x10,  // the stop icon
    MbIconQuestion = 0x20,
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
};
enum MessageBoxAnswer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

// The answer of a box that nobody saw: No to a question, since nobody agreed to
// anything; OK otherwise.
constexpr int UnansweredBox(unsigned flags) { return (flags & 0x0F) == MbYesNo ? IdNo : IdOk; }

// Text and caption are Windows-1250.
using MessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

// Installs a handler (an empty one restores the headless default); returns the previous.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The box shown while no handler is installed; each backend has its own.
int DefaultMessageBox(const std::string& text, const std::string& caption, unsigned flags);

// Shows a modal box and answers the button pressed.
int ShowMessageBox(std::string_view text, std::string_view caption, unsigned flags);

}  // namespace plat
