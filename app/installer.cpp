#include "app/installer.h"

#include "app/associations.h"
#include "app/texts.h"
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
    try {
        Sequence(folder);
    } catch (const std::exception& error) {
        observer_.InstallFailed(error.what());
        return false;
    }
    observer_.InstallFinished();
    return true;
}

void Installer::SetStatus(const char* text) { observer_.StatusChanged(text); }

void Installer::Sequence(const std::string& folder) {
    SetStatus(text::Copying);
    observer_.InstallStarted();

    targetFolder_ = folder.empty() ? ".\\" : folder;
    if (targetFolder_.back() != '\\') targetFolder_ += '\\';
    // One level only, and quietly: an existing folder is fine, a missing parent shows
    // when the log cannot be created.
    plat::MakeDir(targetFolder_);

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
