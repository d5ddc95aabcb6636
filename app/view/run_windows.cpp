#include "app/view/run_windows.h"

#include <iostream>

#include "app/view/window_view.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace app {

namespace {

class Screen {
public:
    explicit Screen(Application& app) : app_(app), form1_(*app.Form1), form2_(*app.Form2), view1_(form1_), view2_(form2_) {
        Wire1();
        Wire2();
    }

    int Run() {
        plat::EventHooks events;
        events.pump = [] { plat::ui::Pump(); };
        events.keyDown = [](int key) { return plat::ui::KeyDown(key); };
        const plat::EventHooks previousEvents = plat::SetEventHooks(std::move(events));
        const plat::MessageBoxHandler previousBox = plat::SetMessageBoxHandler(
            [](const std::string& text, const std::string& caption, unsigned flags) {
                return plat::ui::MessageBox(text, caption, flags);
            });
        plat::ui::StartTimer(form1_.Timer1.IntervalMs, [this] {
            if (form1_.Timer1.Enabled) form1_.Timer1Timer();
        });

        form1_.Visible = true;
        view1_.SyncAll();
        view1_.Form().Show();
        plat::ui::Run();

        plat::SetEventHooks(previousEvents);
        plat::SetMessageBoxHandler(previousBox);
        return 0;
    }

private:
    // Runs a handler as the message loop would: errors go to the error box, and the
    // widgets show what the handler changed.
    void Fire(const std::function<void()>& handler) {
        ++busy_;
        app_.Handle(handler);
        --busy_;
        view1_.SyncAll();
        view2_.SyncAll();
        if (busy_ == 0 && closeRequested_) {
            closeRequested_ = false;
            form1_.Close();
        }
    }

    void Wire1() {
        form1_.OnRepaint = [this](Control& c) {
            view1_.Sync(c);
            view1_.Widget(c).RepaintNow();
        };
        form1_.OnClose = [this] {
            view2_.Form().Hide();
            view1_.Form().Hide();
        };
        form1_.OnOpenUrl = [](const std::string& url) { plat::ui::OpenUrl(url); };
        form1_.OnBeep = [] { plat::ui::Beep(); };
        view1_.Widget(form1_.BitBtn1).OnClick = [this] { Fire([this] { form1_.BitBtn1Click(); }); };
        view1_.Widget(form1_.BitBtn2).OnClick = [this] { Fire([this] { form1_.BitBtn2Click(); }); };
        view1_.Widget(form1_.BitBtn3).OnClick = [this] { Fire([this] { form1_.BitBtn3Click(); }); };
        view1_.Widget(form1_.Label4).OnClick = [this] { Fire([this] { form1_.Label4Click(); }); };
        plat::ui::Widget& edit = view1_.Widget(form1_.Edit1);
        edit.OnChange = [this, &edit] { form1_.Edit1.Text = edit.Text(); };
        // The close box while the install sequence runs closes the window when the
        // sequence has returned.
        view1_.Form().OnCloseBox = [this] {
            if (busy_) closeRequested_ = true;
            else Fire([this] { form1_.Close(); });
        };
    }

    void Wire2() {
        form2_.OnShowModal = [this] {
            plat::ui::Widget& list = view2_.Widget(form2_.DirList);
            if (list.Text() != form2_.DirListFolder) list.SetText(form2_.DirListFolder);
            view2_.SyncAll();
            view2_.Form().ShowModal();
        };
        form2_.OnClose = [this] { view2_.Form().Hide(); };
        view2_.Widget(form2_.BitBtn1).OnClick = [this] { Fire([this] { form2_.BitBtn1Click(); }); };
        view2_.Widget(form2_.BitBtn2).OnClick = [this] { Fire([this] { form2_.BitBtn2Click(); }); };
        view2_.Form().OnCloseBox = [this] { Fire([this] { form2_.Close(); }); };
        plat::ui::Widget& list = view2_.Widget(form2_.DirList);
        list.OnChange = [this, &list] { form2_.DirListFolder = list.Text(); };
        view2_.Form().Link(view2_.Widget(form2_.DriveList), list);
    }

    Application& app_;
    TForm1& form1_;
    TForm2& form2_;
    WindowView view1_;
    WindowView view2_;
    int busy_ = 0;
    bool closeRequested_ = false;
};

}  // namespace

int RunWindows(Application& application) {
    std::string error;
    if (!plat::ui::Open(error)) {
        std::cerr << "kodrix-setup: cannot show the installer window (" << error
                  << "); use --silent to install without one (see --help)\n";
        return 2;
    }
    Screen screen(application);
    return screen.Run();
}

}  // namespace app
