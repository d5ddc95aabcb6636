// Modal message boxes. There is no window toolkit underneath by default: the headless
// handler writes the box to stderr and answers IDOK. A toolkit (or a test) installs
// its own handler.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Flags and answers with their Windows values.
enum MessageBoxFlags : unsigned {
    MbOk = 0x00,
    MbIconError = 0x10,  // the stop icon
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
};
enum MessageBoxAnswer : int { IdOk = 1, IdCancel = 2 };

// Text and caption are Windows-1250.
using MessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;

// Installs a handler (an empty one restores the headless default); returns the previous.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows a modal box and answers the button pressed.
int ShowMessageBox(std::string_view text, std::string_view caption, unsigned flags);

}  // namespace plat
