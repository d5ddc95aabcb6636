// The uninstall program: Uninstall.exe in the install folder on Windows, kodrix-uninstall
// over a Wine prefix on Linux. It finds the install, asks once (unless unattended),
// removes it and says what it kept.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/switches.h"
#include "app/text_out.h"

namespace app {

void PrintUninstallUsage(TextOut& out);

// A window that shows what is being removed, while the interactive uninstall runs.
class ProgressLine {
public:
    virtual ~ProgressLine() = default;
    virtual void Show(const std::string& text) = 0;  // Windows-1250
};
using ProgressLineFactory = std::function<std::unique_ptr<ProgressLine>()>;

// The whole program. Without a factory the interactive uninstall shows no progress.
int UninstallMain(const std::vector<std::string>& args, const ProgressLineFactory& progressWindow = {});

}  // namespace app
