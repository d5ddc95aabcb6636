// Where the log that a command line asks for is written.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The log's host path: the name as given (a host path, or a Windows path through the
// drive table); an empty name makes a new file in the user's temporary folder, named
// after the program ("setup", "uninstall") and the time. Nullopt when there is no such
// place. An empty name needs the machine open.
std::optional<std::string> LogFilePath(const std::string& requested, std::string_view program);

}  // namespace app
