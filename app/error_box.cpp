/*
 * Shows error messages in a modal box under the application's title, with the closing period
 * ErrorBoxText adds.
 */
#include "app/error_box.h"

#include "app/texts.h"
#include "platform/dialogs.h"

namespace app {

std::string ErrorBoxText(std::string message) {
    // The unsigned cast makes bytes above 127, such as Windows-1250 letters, compare above '.'.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

void ShowErrorMessage(const std::string& message) {
    plat::ShowMessageBox(ErrorBoxText(message), text::AppTitle, plat::MbOk | plat::MbIconError);
}

void ShowException(const std::exception& error) { ShowErrorMessage(error.what()); }

}  // namespace app
