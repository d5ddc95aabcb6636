// The modal message box: an icon, the text, and either an OK button that is the default
// and the cancel button at once, or Tak (Yes, the default) and Nie (No, Escape).
#include <FL/Fl_Double_Window.H>

#include <vector>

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
        } else if (kind != 0) {  // a yellow disc for a warning, a blue one for a question or information
            fl_color(kind == 0x30 ? fl_rgb_color(240, 200, 0) : fl_rgb_color(0, 80, 200));
            fl_pie(x(), y(), 32, 32, 0, 360);
            fl_color(FL_WHITE);
            fl_font(DialogFont(true, false), 22);
            fl_draw(kind == 0x20 ? "?" : kind == 0x30 ? "!" : "i", x(), y(), 32, 32, FL_ALIGN_CENTER, nullptr, 0);
        }
    }

private:
    unsigned flags_;
};

struct Choice {
    const char* Text;  // Windows-1250, "&" before the accelerator
    int Answer;        // IDOK, IDYES, IDNO
};

std::vector<Choice> ChoicesOf(unsigned flags) {
    if ((flags & 0x0F) == 0x04) return {{"&Tak", 6}, {"&Nie", 7}};
    return {{"OK", 1}};
}

}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    const std::string body = ToUtf8(text), title = ToUtf8(caption);
    fl_font(DialogFont(false, false), 11);
    int tw = 400, th = 0;
    fl_measure(body.c_str(), tw, th, 0);
    const bool icon = (flags & 0xF0) != 0;
    const int textLeft = icon ? 62 : 16;
    const int width = std::max(textLeft + tw + 16, 180);
    const int textTop = 18, textHeight = std::max(th, icon ? 32 : 0);
    const int height = textTop + textHeight + 16 + 23 + 12;

    Fl_Group::current(nullptr);
    Fl_Double_Window window(width, height);
    window.label(title.c_str());
    window.color(ToFl(ButtonFace));
    if (icon) new IconBox(16, 12, flags);

    // Toolkit buttons: Enter presses the first, Escape the last (OK alone is both).
    std::vector<Choice> choices = ChoicesOf(flags);
    const int buttonsWidth = static_cast<int>(choices.size()) * 75 + (static_cast<int>(choices.size()) - 1) * 6;
    int answer = choices.back().Answer;  // closing the window is Escape
    Widget* first = nullptr;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        Design design;
        design.Kind = WidgetKind::Button;
        design.Left = (width - buttonsWidth) / 2 + static_cast<int>(i) * (75 + 6);
        design.Top = height - 12 - 23;
        design.Width = 75;
        design.Height = 23;
        design.Text = choices[i].Text;
        design.Default = i == 0;
        design.Cancel = i + 1 == choices.size();
        Widget* button = MakeWidget(design, design.Left, design.Top);
        window.add(dynamic_cast<Fl_Widget*>(button));
        button->OnClick = [&window, &answer, choice = choices[i].Answer] {
            answer = choice;
            window.hide();
        };
        if (!first) first = button;
    }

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
    first->Focus();
    while (window.shown()) Fl::wait();
    return answer;
}

}  // namespace plat::ui
