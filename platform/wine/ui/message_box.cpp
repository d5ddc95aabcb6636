// The modal message box: an icon, the text, and an OK button that is the default and the
// cancel button at once.
#include <FL/Fl_Double_Window.H>

#include "platform/wine/ui/fl_common.h"

namespace plat::ui {

namespace {

class IconBox : public Fl_Widget {
public:
    IconBox(int x, int y, unsigned flags) : Fl_Widget(x, y, 32, 32), flags_(flags) {}
    void draw() override {
        const unsigned kind = flags_ & 0xF0;
        if (kind == 0x10) {  // stop: a red disc with a white cross
            fl_color(fl_rgb_color(200, 0, 0));
            fl_pie(x(), y(), 32, 32, 0, 360);
            fl_color(FL_WHITE);
            fl_line_style(FL_SOLID, 4);
            fl_line(x() + 10, y() + 10, x() + 21, y() + 21);
            fl_line(x() + 21, y() + 10, x() + 10, y() + 21);
            fl_line_style(0);
        } else if (kind != 0) {  // warning or information: a yellow or blue disc
            fl_color(kind == 0x30 ? fl_rgb_color(240, 200, 0) : fl_rgb_color(0, 80, 200));
            fl_pie(x(), y(), 32, 32, 0, 360);
            fl_color(FL_WHITE);
            fl_font(DialogFont(true, false), 22);
            fl_draw(kind == 0x30 ? "!" : "i", x(), y(), 32, 32, FL_ALIGN_CENTER, nullptr, 0);
        }
    }

private:
    unsigned flags_;
};

}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    const std::string body = ToUtf8(text), title = ToUtf8(caption);
    fl_font(DialogFont(false, false), 11);
    int tw = 400, th = 0;
    fl_measure(body.c_str(), tw, th, 0);
    const bool icon = (flags & 0xF0) != 0;
    const int textLeft = icon ? 62 : 16;
    const int width = std::max(textLeft + tw + 16, 160);
    const int textTop = 18, textHeight = std::max(th, icon ? 32 : 0);
    const int height = textTop + textHeight + 16 + 23 + 12;

    Fl_Group::current(nullptr);
    Fl_Double_Window window(width, height);
    window.label(title.c_str());
    window.color(ToFl(ButtonFace));
    if (icon) new IconBox(16, 12, flags);

    // The OK button is a toolkit button: Enter and Escape both press it.
    Design ok;
    ok.Kind = WidgetKind::Button;
    ok.Left = (width - 75) / 2;
    ok.Top = height - 12 - 23;
    ok.Width = 75;
    ok.Height = 23;
    ok.Text = "OK";
    ok.Default = true;
    ok.Cancel = true;
    Widget* button = MakeWidget(ok, ok.Left, ok.Top);
    window.add(dynamic_cast<Fl_Widget*>(button));
    button->OnClick = [&window] { window.hide(); };

    class Text : public Fl_Widget {
    public:
        Text(int x, int y, int w, int h, const std::string& s) : Fl_Widget(x, y, w, h), s_(s) {}
        void draw() override {
            fl_font(DialogFont(false, false), 11);
            fl_color(ToFl(WindowText));
            fl_draw(s_.c_str(), x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP, nullptr, 0);
        }

    private:
        const std::string& s_;
    };
    window.add(new Text(textLeft, textTop, tw + 4, textHeight, body));
    window.end();
    window.callback([](Fl_Widget* w, void*) {
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        w->hide();
    });
    window.set_modal();
    window.position((Fl::w() - width) / 2, (Fl::h() - height) / 2);
    window.show();
    button->Focus();
    while (window.shown()) Fl::wait();
    return 1;  // IDOK
}

}  // namespace plat::ui
