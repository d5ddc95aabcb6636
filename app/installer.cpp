#include "app/installer.h"

#include "app/associations.h"
#include "app/texts.h"
#include "platform/host_failure.h"
#include "platform/machine.h"
#include "platform/winpath.h"

namespace app {

const char* const Extensions[11] = {"PHP", "PHP3", "PHP4", "PHTML", "CGI", "PL",
                                    "JS",  "CSS",  "SQL",  "THTM",  "ETH"};

Installer::Installer(InstallObserver& observer) : observer_(observer) {
    shortcuts_.FileName = text::ProgramFile;
    shortcuts_.LinkName = text::LinkName;
    shortcuts_.Desktop = true;
    shortcuts_.Programs = false;
    shortcuts_.StartMenu = true;
    shortcuts_.SendTo = true;
    shortcuts_.StartUp = false;
    shortcuts_.Favorites = false;
}

bool Installer::Run(const std::string& folder) {
    failureDetail_.clear();
    plat::ClearHostFailure();
    try {
        Sequence(folder);
    } catch (const std::exception& error) {
        if (failureDetail_.empty()) failureDetail_ = plat::DescribeHostFailure();
        observer_.InstallFailed(error.what());
        return false;
    }
    observer_.InstallFinished();
    return true;
}

// The folder as typed, completed against the current folder: the log, the shortcuts and
// the associations must keep working from any other folder.
void Installer::FixTargetFolder(const std::string& folder) {
    targetFolder_ = folder.empty() ? ".\\" : folder;
    if (targetFolder_.back() != '\\') targetFolder_ += '\\';
    if (auto full = plat::FullWindowsPath(targetFolder_)) targetFolder_ = std::move(*full);
    observer_.TargetFolderFixed(targetFolder_);
}

void Installer::SetStatus(const char* text) { observer_.StatusChanged(text); }

void Installer::Sequence(const std::string& folder) {
    SetStatus(text::Copying);
    observer_.InstallStarted();

    // Nothing is written while Wine holds the machine: it would undo the registry's part.
    plat::CheckMachineFree();
    FixTargetFolder(folder);
    // One level only, and quietly: an existing folder is fine, a missing parent shows
    // when the log cannot be created.
    plat::MakeDir(targetFolder_);
    plat::ClearHostFailure();

    uninstallLog_.Rewrite(targetFolder_ + text::LogFile);
    try {
        for (const std::string& line : UninstallHeadLines(system_.WinDir())) uninstallLog_.WriteLine(line);
        SetStatus(text::Unpacking);
        UnpackPayload();
        WriteConfiguration();
        SetStatus(text::Shortcuts);
        for (const char* extension : Extensions) Associate(extension, targetFolder_);
        shortcuts_.FileName = targetFolder_ + shortcuts_.FileName;
        shortcuts_.Create();
        uninstallLog_.Close();
    } catch (...) {
        // Whatever was installed stays recorded.
        try {
            uninstallLog_.Close();
        } catch (const std::exception&) {
        }
        throw;
    }
}

}  // namespace app
