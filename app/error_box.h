// The application's default error handler: the message of an exception that left an
// event handler, in a modal box captioned "Instalator" with the stop icon.
#pragma once
#include <exception>
#include <string>

namespace app {

// The text the box shows: a message whose last byte sorts after "." gains a period, so
// "Disk full" ends with one while "...z rejestrem!" stays as it is.
std::string ErrorBoxText(std::string message);

// Shows the box for the exception in flight (or for a message).
void ShowException(const std::exception& error);
void ShowErrorMessage(const std::string& message);

}  // namespace app
