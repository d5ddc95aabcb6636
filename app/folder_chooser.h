// FolderChooser: the folder chooser. The folder list's open folder plus "Kodrixv2.5"
// becomes the main window's folder box text when the user presses OK.
#pragma once
#include <string>

#include "app/window.h"

namespace app {

class FolderChooser : public Window {
public:
    // folderBox: the main window's folder box, the one thing the chooser writes.
    explicit FolderChooser(Control& folderBox);

    Control FolderList, DrivePanel, DriveList, ButtonPanel, CancelButton, OkButton;

    // The folder list's open folder: a full path without a trailing backslash except at a
    // drive root. Starts at the process's current folder; a drawing layer changes it when
    // the user opens a folder or picks a drive. It survives closing the window.
    std::string OpenFolder;

    void CancelClick();
    void OkClick();

private:
    Control& folderBox_;
};

// The install folder for a chosen folder: unchanged when it already names the product's
// folder anywhere (case-sensitive), otherwise the product's folder below it.
std::string InstallFolderFor(const std::string& chosen);

}  // namespace app
