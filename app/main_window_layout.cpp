// The main window's layout: controls, positions and settings at 96 pixels per inch.
#include "app/main_window.h"
#include "app/folder_text.h"
#include "app/formatted.h"
#include "app/safety_texts.h"
#include "app/texts.h"
#include "app/uninstall_entry.h"
#include "platform/dialogs.h"
#include "app/welcome_text.h"

namespace app {

namespace {

// Both title labels share this design and differ only in colour; SystemTextColour is turned off
// next to Colour, as it is for HomePageLink below.
FontDesign TitleFont(Rgb colour) {
    FontDesign f;
    f.HeightPx = 32;
    f.Bold = true;
    f.Italic = true;
    f.SystemTextColour = false;
    f.Colour = colour;
    return f;
}

}  // namespace

// Members are built in declaration order, so InstallPage and FinishPage exist before their
// children take their addresses as parent. The trailing numbers run 0 to 4 for the window's own
// controls and 0 and 1 inside InstallPage, matching the TabOrder values of the older layout.
// Installation receives the window itself.
MainWindow::MainWindow()
    : SidePicture(MakeControl("SidePicture", ControlKind::Picture, nullptr, 8, 8, 81, 169)),
      TitleShadow(MakeControl("TitleShadow", ControlKind::Label, nullptr, 256, 0, 225, 37)),
      HomePageLink(MakeControl("HomePageLink", ControlKind::Label, nullptr, 96, 152, 130, 13)),
      Title(MakeControl("Title", ControlKind::Label, nullptr, 259, 1, 225, 37)),
      WelcomeText(MakeControl("WelcomeText", ControlKind::Memo, nullptr, 96, 40, 385, 105, 0)),
      NextButton(MakeControl("NextButton", ControlKind::Button, nullptr, 400, 152, 81, 25, 1)),
      CancelButton(MakeControl("CancelButton", ControlKind::Button, nullptr, 312, 152, 75, 25, 2)),
      InstallPage(MakeControl("InstallPage", ControlKind::GroupBox, nullptr, 96, 40, 385, 97, 3)),
      FinishPage(MakeControl("FinishPage", ControlKind::GroupBox, nullptr, 96, 40, 385, 105, 4)),
      FolderCaption(MakeControl("FolderCaption", ControlKind::Label, &InstallPage, 24, 32, 39, 13)),
      StatusLine(MakeControl("StatusLine", ControlKind::Label, &InstallPage, 24, 56, 337, 13)),
      ProgressLine(MakeControl("ProgressLine", ControlKind::Label, &InstallPage, 51, 72, 294, 13)),
      FolderBox(MakeControl("FolderBox", ControlKind::Edit, &InstallPage, 72, 28, 249, 21, 0)),
      BrowseButton(MakeControl("BrowseButton", ControlKind::Button, &InstallPage, 324, 28, 25, 21, 1)),
      ProgressBar(MakeControl("ProgressBar", ControlKind::ProgressBar, &InstallPage, 24, 87, 337, 6)),
      SuccessText(MakeControl("SuccessText", ControlKind::Label, &FinishPage, 72, 48, 252, 16)),
      Installation(*this) {
    Caption = text::MainCaption;
    // The width leaves 6 pixels right of the next button (400 + 81 = 481). The height leaves 9
    // pixels below the buttons (152 + 25 = 177).
    ClientWidth = 487;
    ClientHeight = 186;

    SidePicture.Picture = "side";  // 77 x 159, top left, not stretched
    // The navy title lies over its light-blue copy, 3 pixels right and 1 lower, so that
    // the copy shows as an edge.
    TitleShadow.Text = text::ProductTitle;
    TitleShadow.Font = TitleFont({130, 130, 238});
    // Both titles are transparent, so the navy title's background does not cover the light-blue
    // copy beneath it.
    TitleShadow.Transparent = true;
    HomePageLink.Text = text::HomePage;
    HomePageLink.Font.SystemTextColour = false;
    HomePageLink.Font.Colour = {0, 0, 255};
    HomePageLink.Font.Underline = true;
    HomePageLink.HandCursor = true;
    Title.Text = text::ProductTitle;
    Title.Font = TitleFont({0, 0, 128});
    Title.Transparent = true;
    WelcomeText.Lines = WelcomeLines();
    WelcomeText.ReadOnly = true;
    WelcomeText.VerticalScrollBar = true;
    NextButton.Text = text::Next;
    NextButton.Default = true;
    NextButton.Glyph = "next";
    CancelButton.Text = text::Cancel;
    CancelButton.Cancel = true;
    CancelButton.Glyph = "cancel";
    InstallPage.Text = text::InstallGroup;
    InstallPage.Visible = false;
    FinishPage.Text = text::FinishGroup;
    FinishPage.Visible = false;

    FolderCaption.Text = text::FolderLabel;  // Alt+K focuses the folder box
    StatusLine.AutoSize = false;
    ProgressLine.AutoSize = false;
    // A folder reported by InstalledFolder is offered first; DefaultFolder is used only when it
    // gives none.
    FolderBox.Text = ShownFolder(InstalledFolder().value_or(text::DefaultFolder));
    BrowseButton.Glyph = "browse";

    SuccessText.Text = text::Success;
    SuccessText.Font.HeightPx = 13;
    SuccessText.Font.Bold = true;

    // Parents come before their children in this list, in the header's creation order.
    for (Control* c : {&SidePicture, &TitleShadow, &HomePageLink, &Title, &WelcomeText, &NextButton, &CancelButton,
                       &InstallPage, &FinishPage, &FolderCaption, &StatusLine, &ProgressLine, &FolderBox,
                       &BrowseButton, &ProgressBar, &SuccessText})
        Add(*c);
    SetFocus(WelcomeText);
    // The hook reads the flag each time the installer calls it, so a later change takes effect at
    // the installer's next check.
    Installation.StopRequested = [this] { return stopRequested_; };
    // Only a Yes answer allows the downgrade; any other result of the box, including closing it,
    // counts as a refusal.
    Installation.AllowDowngrade = [](const std::string& installed) {
        return plat::ShowMessageBox(Formatted(text::AskDowngrade, {installed}), text::AppTitle,
                                    plat::MbYesNo | plat::MbIconQuestion) == plat::IdYes;
    };
}

}  // namespace app
