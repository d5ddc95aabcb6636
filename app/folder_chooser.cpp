/*
 * Lays out the folder chooser window and turns an OK press into the main window's install folder.
 * Cancel only closes, leaving the folder box as it was.
 */
#include "app/folder_chooser.h"

#include "app/texts.h"
#include "platform/winpath.h"

namespace app {

// The two docked panels stack under the folder list: DrivePanel at 240 and ButtonPanel at 267.
// Their heights end at the 308-pixel client height.
FolderChooser::FolderChooser(Control& folderBox)
    : FolderList(MakeControl("FolderList", ControlKind::FolderList, nullptr, 0, 0, 250, 240, 0)),
      DrivePanel(MakeControl("DrivePanel", ControlKind::Panel, nullptr, 0, 240, 250, 27, 2)),
      DriveList(MakeControl("DriveList", ControlKind::DriveList, &DrivePanel, 8, 6, 241, 19, 0)),
      ButtonPanel(MakeControl("ButtonPanel", ControlKind::Panel, nullptr, 0, 267, 250, 41, 1)),
      CancelButton(MakeControl("CancelButton", ControlKind::Button, &ButtonPanel, 32, 8, 75, 25, 0)),
      OkButton(MakeControl("OkButton", ControlKind::Button, &ButtonPanel, 136, 8, 75, 25, 1)),
      OpenFolder(plat::GetCurrentDir()),
      folderBox_(folderBox) {
    Caption = text::ChooserCaption;
    ClientWidth = 250;
    ClientHeight = 308;
    StayOnTop = true;
    FolderList.ItemHeight = 16;
    DrivePanel.DockBottom = true;
    ButtonPanel.DockBottom = true;
    CancelButton.Text = text::Cancel;
    CancelButton.Cancel = true;
    CancelButton.Glyph = "cancel";
    OkButton.Text = text::Ok;
    OkButton.Default = true;
    OkButton.Glyph = "ok";
    for (Control* c : {&FolderList, &DrivePanel, &DriveList, &ButtonPanel, &CancelButton, &OkButton}) Add(*c);
}

std::string InstallFolderFor(const std::string& chosen) {
    std::string folder = chosen;
    // Any occurrence counts, so "C:\Kodrixv2.5\Old" is kept unchanged.
    if (folder.find(text::FolderName) == std::string::npos) {
        // A separator is added only when missing: "C:\" gives "C:\Kodrixv2.5" and "D:\Work" gives
        // "D:\Work\Kodrixv2.5". An empty choice gives "\Kodrixv2.5".
        if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '\\';
        folder += text::FolderName;
    }
    return folder;
}

void FolderChooser::CancelClick() { Close(); }

void FolderChooser::OkClick() {
    // OpenFolder outlives Close, so a later OK starts from the last folder opened.
    folderBox_.Text = InstallFolderFor(OpenFolder);
    Close();
}

}  // namespace app
