// Where the log that a command line asks for is written.
#pragma once
#include <string>
#include <string_view>

namespace app {

class ActionLog;

// Opens log where requested names: a host path, or a Windows path through the drive
// table; an empty name makes a new file in the user's temporary folder, named after the
// program ("setup", "uninstall") and the time, which needs the machine open. Answers an
// empty text once it is open, else what stops it ("<where>: <reason>"), for the program
// to say before it goes on without a log.
std::string OpenLogAt(ActionLog& log, const std::string& requested, std::string_view program);

}  // namespace app
