// The unattended install (--silent): the install sequence without a window, its status
// and progress lines on a terminal or in a log.
#pragma once
#include <optional>
#include <string>

#include "app/action_log.h"
#include "app/application.h"
#include "app/text_out.h"

namespace app {

// The install folder as a Windows path (Windows-1250): a host path (beginning with "/")
// through the drive that covers it, anything else as a Windows path. Nullopt when the
// text cannot be one.
std::optional<std::string> InstallFolderArgument(const std::string& utf8);

// Runs the install sequence without a window; status and progress lines go to out,
// an error to err. Answers the exit status.
// Each action also goes to log.
int RunSilent(const Options& options, TextOut& out, TextOut& err, ActionLog& log);

}  // namespace app
