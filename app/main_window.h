// MainWindow: the installer's main window. Three pages share one area (welcome text,
// install page, finish page); the next button walks through them and, on the install
// page, runs the install sequence, whose progress the window shows as its observer.
#pragma once
#include <functional>
#include <string>

#include "app/controls.h"
#include "app/installer.h"
#include "app/window.h"

namespace app {

class FolderChooser;

class MainWindow : public Window, private InstallObserver {
public:
    MainWindow();

    // Controls, in creation order.
    Control SidePicture, TitleShadow, HomePageLink, Title, WelcomeText, NextButton, CancelButton, InstallPage,
        FinishPage;
    Control FolderCaption, StatusLine, ProgressLine, FolderBox, BrowseButton, ProgressBar;  // on InstallPage
    Control SuccessText;                                                                    // on FinishPage
    // Copies the installer's current item to the progress line while it unpacks.
    Timer ProgressTimer;

    Installer Installation;

    // Event handlers.
    void NextClick();
    void CancelClick();
    void BrowseClick();
    void HomePageClick();
    void ProgressTimerTick();
    // The close box while the install runs: asks whether to stop it. Yes stops it at the
    // next entry (or step) and undoes it; the answer says whether the window is to close
    // once the install has returned.
    bool CloseBoxWhileInstalling();

    // Host services. Empty hooks do nothing.
    FolderChooser* Chooser = nullptr;
    std::function<void(const std::string& url)> OnOpenUrl;  // the shell's "open" verb
    std::function<void()> OnBeep;                            // the default beep

private:
    // The install sequence's reports.
    void StatusChanged(const std::string& text) override;
    void InstallStarted() override;
    void TargetFolderFixed(const std::string& folder) override;
    void ExtractionStarted() override;
    void ProgressChanged(const std::string& item) override;
    void InstallFinished() override;
    void InstallFailed(const std::string& message) override;
    void ChangesWithdrawn(const std::vector<LeftBehind>& left) override;
    // Moves the progress bar to how far the running install has come; it stays there
    // after a failure or a cancel.
    void ShowProgress();

    bool stopRequested_ = false;
};

}  // namespace app
