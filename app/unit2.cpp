/*
 * Builds a folder-chooser form. TForm2 lays out a folder list, a bottom panel holding a drive
 * list, and a bottom panel holding Cancel and OK buttons. OK writes the chosen folder into the
 * edit control passed in, with the product's folder name added, and Cancel only closes the form.
 * The edit control is held by reference, so it must outlive the form.
 */
#include "app/unit2.h"

#include "app/texts.h"
#include "platform/winpath.h"

namespace app {

namespace {

// Sets only the name, kind, parent, position, size and tab order. Everything else keeps Control's
// defaults.
Control Make(const char* name, ControlKind kind, Control* parent, int left, int top, int width,
             int height, int tabOrder) {
    Control c;
    c.Name = name;
    c.Kind = kind;
    c.Parent = parent;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    c.TabOrder = tabOrder;
    return c;
}

}  // namespace

TForm2::TForm2(Control& edit1)
    : DirList(Make("DirList", ControlKind::FolderList, nullptr, 0, 0, 250, 240, 0)),
      Panel2(Make("Panel2", ControlKind::Panel, nullptr, 0, 240, 250, 27, 2)),
      DriveList(Make("DriveList", ControlKind::DriveList, &Panel2, 8, 6, 241, 19, 0)),
      Panel1(Make("Panel1", ControlKind::Panel, nullptr, 0, 267, 250, 41, 1)),
      BitBtn1(Make("BitBtn1", ControlKind::Button, &Panel1, 32, 8, 75, 25, 0)),
      BitBtn2(Make("BitBtn2", ControlKind::Button, &Panel1, 136, 8, 75, 25, 1)),
      DirListFolder(plat::GetCurrentDir()),
      edit1_(edit1) {
    Caption = text::ChooserCaption;
    ClientWidth = 250;
    ClientHeight = 308;
    StayOnTop = true;
    DirList.ItemHeight = 16;
    Panel2.DockBottom = true;
    Panel1.DockBottom = true;
    BitBtn1.Text = text::Cancel;
    BitBtn1.Cancel = true;
    BitBtn1.Glyph = "cancel";
    BitBtn2.Text = text::Ok;
    BitBtn2.Default = true;
    BitBtn2.Glyph = "ok";
    // Each control is added to the form once, in this order.
    for (Control* c : {&DirList, &Panel2, &DriveList, &Panel1, &BitBtn1, &BitBtn2}) Add(*c);
}

std::string InstallFolderFor(const std::string& chosen) {
    std::string folder = chosen;
    // A path that already contains the folder name anywhere is returned unchanged. Otherwise a
    // backslash is added when the path lacks a separator, and then the name: "C:\Apps" gives
    // "C:\Apps\" plus the name, "D:\" gives "D:\" plus the name, and "" gives "\" plus the name.
    if (folder.find(text::FolderName) == std::string::npos) {
        if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '\\';
        folder += text::FolderName;
    }
    return folder;
}

// Cancel closes the form and leaves the edit control unchanged.
void TForm2::BitBtn1Click() { Close(); }

void TForm2::BitBtn2Click() {
    // The edit control gets the install folder derived from the folder shown in the list.
    edit1_.Text = InstallFolderFor(DirListFolder);
    Close();
}

}  // namespace app
