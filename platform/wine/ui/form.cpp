// A form: a fixed-size dialog window, centred, holding the controls in creation order.
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>

#include <vector>

#include "platform/ui/folder_list.h"
#include "platform/wine/ui/fl_common.h"

namespace plat::ui {

namespace {

// Keeps a pointer back to its Form so that the close callback set up in the Form constructor can
// reach the form's OnCloseBox handler.
class DialogWindow : public Fl_Double_Window {
public:
    DialogWindow(int w, int h, Form* form) : Fl_Double_Window(w, h), form_(form) {}
    int handle(int event) override {
        const int used = Fl_Double_Window::handle(event);
        // Escape that no cancel button took does nothing, as in a dialog without one.
        if (!used && event == FL_SHORTCUT && Fl::event_key() == FL_Escape) return 1;
        return used;
    }
    // This pointer is not owned. The Form owns this window through its Impl, so the window is
    // destroyed while the Form it points to is being destroyed.
    Form* form_;
};

}  // namespace

struct Form::Impl {
    std::unique_ptr<DialogWindow> window;
    // FLTK's label() keeps the pointer it is given rather than a copy, so the UTF-8 caption has to
    // stay alive here as long as the window.
    std::string caption;
};

Form::Form(const std::string& caption, int clientWidth, int clientHeight, bool stayOnTop)
    : impl_(std::make_unique<Impl>()) {
    // Clears the open group so that the new window does not become a child of a group left open
    // elsewhere. The end() below then stops later widgets from being added to it automatically.
    Fl_Group::current(nullptr);
    impl_->window = std::make_unique<DialogWindow>(clientWidth, clientHeight, this);
    DialogWindow& w = *impl_->window;
    w.end();
    impl_->caption = ToUtf8(caption);
    w.label(impl_->caption.c_str());
    w.xclass("kodrix-setup");
    w.color(ToFl(ButtonFace));
    // Equal minimum and maximum sizes pin the window to its client size.
    w.size_range(clientWidth, clientHeight, clientWidth, clientHeight);  // not resizable
    if (stayOnTop) w.set_non_modal();
    w.callback([](Fl_Widget* widget, void*) {
        auto* window = static_cast<DialogWindow*>(widget);
        // Escape reaches here only from the window's own default handling: ignore it.
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        if (window->form_->OnCloseBox) window->form_->OnCloseBox();
    });
}

Form::~Form() = default;

// Design coordinates are relative to the parent. For example, Left 10 inside a group at x 20 puts
// the widget at window x 30. A parent that is not an FLTK group falls back to the window with the
// raw offsets.
Widget& Form::Add(const Design& design, Widget* parent) {
    Fl_Group* group = impl_->window.get();
    int x = design.Left, y = design.Top;
    if (parent) {
        auto* fl = dynamic_cast<Fl_Group*>(parent);
        if (fl) {
            group = fl;
            x += fl->x();
            y += fl->y();
        }
    }
    // Cleared again so that a container widget built by MakeWidget does not auto-attach to an open
    // group; add() places it explicitly.
    Fl_Group::current(nullptr);
    Widget* widget = MakeWidget(design, x, y);
    group->add(dynamic_cast<Fl_Widget*>(widget));
    return *widget;
}

void Form::Link(Widget& driveSelector, Widget& folderList) { LinkDriveToFolders(driveSelector, folderList); }

void Form::Show() {
    DialogWindow& w = *impl_->window;
    // Centres the window on the screen. For example, a 1920-wide screen and a 400-wide window give
    // x = 760.
    w.position((Fl::w() - w.w()) / 2, (Fl::h() - w.h()) / 2);
    w.show();
}

void Form::Hide() { impl_->window->hide(); }

// Runs a nested event loop until something hides the window, such as Hide or a button handler. The
// modal flag stays set after it returns.
void Form::ShowModal() {
    DialogWindow& w = *impl_->window;
    w.set_modal();
    Show();
    while (w.shown()) Fl::wait();
}

}  // namespace plat::ui
