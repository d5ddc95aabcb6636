// A message with its "%s" places filled in, in order.
#pragma once
#include <initializer_list>
#include <string>

namespace app {

std::string Formatted(const char* format, std::initializer_list<std::string> arguments);

}  // namespace app
