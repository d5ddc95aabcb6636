// The welcome page's text, one string a line.
#pragma once
#include <string>
#include <vector>

namespace app {

const std::vector<std::string>& WelcomeLines();

}  // namespace app
