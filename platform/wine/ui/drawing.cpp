// Fonts, colours and frames of the classic dialog look.
#include "platform/wine/ui/fl_common.h"

#include "platform/textcodec.h"

namespace plat::ui {

namespace {

// "MS Sans Serif" is not on the system: a sans face of about its width instead, at the
// same pixel size. The first letter of an Xft name is FLTK's style: plain, Bold,
// Italic, bold italic (P).
constexpr const char* Faces[4] = {" Liberation Sans", "BLiberation Sans", "ILiberation Sans", "PLiberation Sans"};
constexpr Fl_Font FirstSlot = FL_FREE_FONT;

}  // namespace

void RegisterFonts() {
    for (int i = 0; i < 4; ++i) Fl::set_font(static_cast<Fl_Font>(FirstSlot + i), Faces[i]);
}

Fl_Font DialogFont(bool bold, bool italic) {
    return static_cast<Fl_Font>(FirstSlot + (bold ? 1 : 0) + (italic ? 2 : 0));
}

std::string ToUtf8(const std::string& cp1250) { return Cp1250ToUtf8(cp1250); }
std::string FromUtf8(const std::string& utf8) { return Utf8ToCp1250Lossy(utf8); }

static void Line(Rgb c, int x1, int y1, int x2, int y2) {
    fl_color(ToFl(c));
    fl_line(x1, y1, x2, y2);
}

void DrawRaised(int x, int y, int w, int h, bool thick) {
    const int r = x + w - 1, b = y + h - 1;
    Line(ButtonHighlight, x, b - 1, x, y);
    Line(ButtonHighlight, x, y, r - 1, y);
    Line(thick ? DarkShadow : ButtonShadow, x, b, r, b);
    Line(thick ? DarkShadow : ButtonShadow, r, b, r, y);
    if (!thick) return;
    Line(ButtonLight, x + 1, b - 2, x + 1, y + 1);
    Line(ButtonLight, x + 1, y + 1, r - 2, y + 1);
    Line(ButtonShadow, x + 1, b - 1, r - 1, b - 1);
    Line(ButtonShadow, r - 1, b - 1, r - 1, y + 1);
}

void DrawSunken(int x, int y, int w, int h) {
    const int r = x + w - 1, b = y + h - 1;
    Line(ButtonShadow, x, b - 1, x, y);
    Line(ButtonShadow, x, y, r - 1, y);
    Line(ButtonHighlight, x, b, r, b);
    Line(ButtonHighlight, r, b, r, y);
    Line(DarkShadow, x + 1, b - 2, x + 1, y + 1);
    Line(DarkShadow, x + 1, y + 1, r - 2, y + 1);
    Line(ButtonLight, x + 1, b - 1, r - 1, b - 1);
    Line(ButtonLight, r - 1, b - 1, r - 1, y + 1);
}

void DrawEtchedFrame(int x, int y, int w, int h) {
    fl_color(ToFl(ButtonShadow));
    fl_rect(x, y, w - 1, h - 1);
    fl_color(ToFl(ButtonHighlight));
    fl_rect(x + 1, y + 1, w - 1, h - 1);
}

Fl_Color ApplyFont(const FontDesign& font) {
    fl_font(DialogFont(font.Bold, font.Italic), font.HeightPx);
    return font.SystemColour ? ToFl(WindowText) : ToFl(font.Colour);
}

void DrawCaption(const std::string& utf8, int x, int y, int w, int h, Fl_Color colour, bool enabled,
                 Fl_Align align, bool underline) {
    const Fl_Align a = align | FL_ALIGN_INSIDE;
    fl_draw_shortcut = 1;  // "&" underlines the next letter
    if (!enabled) {
        // Disabled text is engraved: white one pixel down and right, grey over it.
        fl_color(ToFl(ButtonHighlight));
        fl_draw(utf8.c_str(), x + 1, y + 1, w, h, a, nullptr, 0);
        colour = ToFl(GrayText);
    }
    fl_color(colour);
    fl_draw(utf8.c_str(), x, y, w, h, a, nullptr, 0);
    fl_draw_shortcut = 0;
    if (underline) {
        int tw = 0, th = 0;
        fl_measure(utf8.c_str(), tw, th, 0);
        const int base = y + fl_height() - fl_descent() + 1;
        fl_line(x, base, x + tw - 1, base);
    }
}

}  // namespace plat::ui
