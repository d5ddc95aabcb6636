// The main window's event handlers and how it shows the install sequence.
#include "app/main_window.h"

#include <algorithm>

#include "app/error_box.h"
#include "app/folder_chooser.h"
#include "app/safety_texts.h"
#include "app/texts.h"
#include "platform/dialogs.h"

namespace app {

void MainWindow::NextClick() {
    if (FinishPage.Visible) {
        Close();
    } else if (WelcomeText.Visible) {
        WelcomeText.Visible = false;
        InstallPage.Visible = true;
        SetFocus(FolderBox);
    } else {
        stopRequested_ = false;
        Installation.Run(FolderBox.Text);
    }
}

bool MainWindow::CloseBoxWhileInstalling() {
    if (!stopRequested_)
        stopRequested_ = plat::ShowMessageBox(text::ConfirmCancel, text::AppTitle, plat::MbYesNo | plat::MbIconQuestion) ==
                         plat::IdYes;
    return stopRequested_;
}

void MainWindow::CancelClick() { Close(); }

void MainWindow::BrowseClick() {
    if (Chooser) Chooser->ShowModal();
}

void MainWindow::HomePageClick() {
    if (OnOpenUrl) OnOpenUrl(HomePageLink.Text);
}

void MainWindow::ProgressTimerTick() {
    ProgressLine.Text = Installation.CurrentItem();
    Repaint(ProgressLine);
    ShowProgress();
}

void MainWindow::StatusChanged(const std::string& text) {
    StatusLine.Text = text;
    Repaint(StatusLine);
    ShowProgress();
}

// Only a running install has a progress (the timer ticks on after it); the bar is drawn
// again only when it moved, as the search reports every folder.
void MainWindow::ShowProgress() {
    if (!Installation.Running()) return;
    const int position = std::clamp(Installation.Progress().Permille, 0, ProgressFull);
    if (position == ProgressBar.Position) return;
    ProgressBar.Position = position;
    Repaint(ProgressBar);
}

// The engine lets input through while it unpacks: nothing may start a second install.
void MainWindow::InstallStarted() {
    for (Control* c : {&FolderBox, &FolderCaption, &NextButton, &CancelButton, &BrowseButton, &InstallPage}) {
        c->Enabled = false;
        Repaint(*c);
    }
}

// The box shows the folder that is really used, as a full path.
void MainWindow::TargetFolderFixed(const std::string& folder) {
    FolderBox.Text = folder.size() > 3 && folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder;
    Repaint(FolderBox);
}

void MainWindow::ExtractionStarted() { ProgressTimer.Enabled = true; }

void MainWindow::ProgressChanged(const std::string& item) {
    ProgressLine.Text = item;
    Repaint(ProgressLine);
    ShowProgress();
}

void MainWindow::InstallFinished() {
    NextButton.Enabled = true;
    NextButton.Text = text::Finish;
    Repaint(NextButton);
    CancelButton.Enabled = false;
    Repaint(CancelButton);
    InstallPage.Visible = false;
    FinishPage.Visible = true;
    if (OnBeep) OnBeep();
}

// The application's error box (none for a cancel, which the user asked for). After a
// refusal nothing was changed and the page is enabled again for another try; after a
// failure the window stays on the install page, its controls disabled, and only the
// close box ends the program.
void MainWindow::InstallFailed(const std::string& message) {
    if (Installation.Outcome() != InstallOutcome::Cancelled) ShowErrorMessage(message);
    if (Installation.Outcome() != InstallOutcome::Refused) return;
    for (Control* c : {&FolderBox, &FolderCaption, &NextButton, &CancelButton, &BrowseButton, &InstallPage}) {
        c->Enabled = true;
        Repaint(*c);
    }
}

// One line on the install page: everything put back, or the first thing that was not.
void MainWindow::ChangesWithdrawn(const std::vector<LeftBehind>& left) {
    StatusLine.Text = left.empty() ? text::Withdrawn : std::string(text::NotAllWithdrawn) + " " + left.front().Path;
    Repaint(StatusLine);
    ProgressTimer.Enabled = false;
    ProgressLine.Text = left.empty() ? std::string() : left.front().Reason;
    Repaint(ProgressLine);
}

}  // namespace app
