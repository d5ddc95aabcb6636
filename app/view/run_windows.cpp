/*
 * Connects the installer's main window and folder chooser models to toolkit forms, then runs the
 * toolkit's message loop until the main window closes. Screen builds a WindowView for each model
 * and wires widget events to model handlers through Fire. Fire runs each handler through
 * Application::Handle, then copies model state back to both views. Run swaps in event hooks and a
 * message box handler for as long as the loop runs and restores the previous ones afterwards. A
 * close asked for while a handler is still running is held in closeRequested_ until the outermost
 * Fire returns.
 */
#include "app/view/run_windows.h"

#include "app/view/window_view.h"
#include "app/exit_status.h"
#include "app/text_out.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace app {

namespace {

class Screen {
public:
    // The views are declared after main_ and chooser_, so they are built from references that are
    // already bound. The wiring runs last because Widget() looks up widgets that exist only once
    // the WindowView constructors have run.
    explicit Screen(Application& app) : app_(app), main_(*app.Main), chooser_(*app.Chooser), mainView_(main_), chooserView_(chooser_) {
        WireMain();
        WireChooser();
    }

    int Run() {
        plat::EventHooks events;
        // A stop asked for through the close box takes effect here, after the dispatch
        // and outside the window system's frames.
        events.pump = [this] {
            plat::ui::Pump();
            main_.Installation.CheckStop();
        };
        events.keyDown = [](int key) { return plat::ui::KeyDown(key); };
        // The hooks that were in place are kept and put back when the loop ends, so anything that
        // pumps after Run returns gets its old behaviour again.
        const plat::EventHooks previousEvents = plat::SetEventHooks(std::move(events));
        const plat::MessageBoxHandler previousBox = plat::SetMessageBoxHandler(
            [](const std::string& text, const std::string& caption, unsigned flags) {
                return plat::ui::ShowMessageBox(text, caption, flags);
            });
        // The toolkit timer keeps its interval for the whole run; the tick is skipped while
        // Enabled is false, so the model can pause progress updates without touching the timer.
        plat::ui::StartTimer(main_.ProgressTimer.IntervalMs, [this] {
            if (main_.ProgressTimer.Enabled) main_.ProgressTimerTick();
        });

        // The model is marked visible and copied to the widgets before Show, so the first frame
        // already shows the model's state.
        main_.Visible = true;
        mainView_.SyncAll();
        mainView_.Form().Show();
        plat::ui::Run();

        plat::SetEventHooks(previousEvents);
        plat::SetMessageBoxHandler(previousBox);
        return 0;
    }

private:
    // Runs a handler as the message loop would: errors go to the error box, and the
    // widgets show what the handler changed.
    void Fire(const std::function<void()>& handler) {
        // busy_ counts nested Fire calls: a handler that pumps through the pump hook can let
        // another click reach Fire before the first one returns.
        ++busy_;
        app_.Handle(handler);
        --busy_;
        mainView_.SyncAll();
        chooserView_.SyncAll();
        // The deferred close runs only at the outermost level, so OnClose hides the forms after
        // every running handler has finished.
        if (busy_ == 0 && closeRequested_) {
            closeRequested_ = false;
            main_.Close();
        }
    }

    void WireMain() {
        main_.OnRepaint = [this](Control& c) {
            mainView_.Sync(c);
            mainView_.Widget(c).RepaintNow();
        };
        main_.OnClose = [this] {
            chooserView_.Form().Hide();
            mainView_.Form().Hide();
        };
        main_.OnOpenUrl = [](const std::string& url) { plat::ui::OpenUrl(url); };
        main_.OnBeep = [] { plat::ui::Beep(); };
        mainView_.Widget(main_.NextButton).OnClick = [this] { Fire([this] { main_.NextClick(); }); };
        mainView_.Widget(main_.CancelButton).OnClick = [this] { Fire([this] { main_.CancelClick(); }); };
        mainView_.Widget(main_.BrowseButton).OnClick = [this] { Fire([this] { main_.BrowseClick(); }); };
        mainView_.Widget(main_.HomePageLink).OnClick = [this] { Fire([this] { main_.HomePageClick(); }); };
        plat::ui::Widget& edit = mainView_.Widget(main_.FolderBox);
        // The edit widget is captured by reference; it lives in mainView_'s form, which lasts as
        // long as this Screen.
        edit.OnChange = [this, &edit] { main_.FolderBox.Text = edit.Text(); };
        // The close box while the install runs asks whether to stop it; the window closes
        // when the sequence has returned.
        mainView_.Form().OnCloseBox = [this] {
            // If an install is running and CloseBoxWhileInstalling answers false, the close box
            // does nothing.
            if (!busy_) Fire([this] { main_.Close(); });
            else if (!main_.Installation.Running() || main_.CloseBoxWhileInstalling()) closeRequested_ = true;
        };
    }

    void WireChooser() {
        chooser_.OnShowModal = [this] {
            plat::ui::Widget& list = chooserView_.Widget(chooser_.FolderList);
            if (list.Text() != chooser_.OpenFolder) list.SetText(chooser_.OpenFolder);
            chooserView_.SyncAll();
            chooserView_.Form().ShowModal();
        };
        chooser_.OnClose = [this] { chooserView_.Form().Hide(); };
        chooserView_.Widget(chooser_.CancelButton).OnClick = [this] { Fire([this] { chooser_.CancelClick(); }); };
        chooserView_.Widget(chooser_.OkButton).OnClick = [this] { Fire([this] { chooser_.OkClick(); }); };
        chooserView_.Form().OnCloseBox = [this] { Fire([this] { chooser_.Close(); }); };
        plat::ui::Widget& list = chooserView_.Widget(chooser_.FolderList);
        list.OnChange = [this, &list] { chooser_.OpenFolder = list.Text(); };
        chooserView_.Form().Link(chooserView_.Widget(chooser_.DriveList), list);
    }

    Application& app_;
    MainWindow& main_;
    FolderChooser& chooser_;
    WindowView mainView_;
    WindowView chooserView_;
    int busy_ = 0;
    bool closeRequested_ = false;
};

}  // namespace

// If the toolkit cannot open, a message goes to stderr and ExitStartFailed is returned before any
// Screen is built; otherwise the result is whatever Run returns.
int RunWindows(Application& application) {
    std::string error;
    if (!plat::ui::Open(error)) {
        StandardError() << "kodrix-setup: cannot show the installer window (" << error
                        << "); use --silent to install without one (see --help)\n";
        return ExitStartFailed;
    }
    Screen screen(application);
    return screen.Run();
}

}  // namespace app
