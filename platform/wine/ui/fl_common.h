// Shared by the FLTK side of the toolkit: fonts, colours, the classic 3-D frames, and
// the widget classes. Only files in this folder include it.
#pragma once
#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <string>

#include "platform/ui/toolkit.h"

namespace plat::ui {

// FLTK font slots for the dialog font in its four styles.
Fl_Font DialogFont(bool bold, bool italic);
void RegisterFonts();

// Classic dialog colours.
inline constexpr Rgb ButtonFace{212, 208, 200};
inline constexpr Rgb ButtonShadow{128, 128, 128};
inline constexpr Rgb ButtonHighlight{255, 255, 255};
inline constexpr Rgb ButtonLight{223, 223, 223};
inline constexpr Rgb DarkShadow{64, 64, 64};
inline constexpr Rgb WindowText{0, 0, 0};
inline constexpr Rgb Highlight{10, 36, 106};
inline constexpr Rgb GrayText{128, 128, 128};

inline Fl_Color ToFl(Rgb c) { return fl_rgb_color(c.r, c.g, c.b); }

// Frames: raised (buttons, panels) and sunken (edit boxes, lists).
void DrawRaised(int x, int y, int w, int h, bool thick);
void DrawSunken(int x, int y, int w, int h);
void DrawEtchedFrame(int x, int y, int w, int h);

// Windows-1250 to UTF-8 and back.
std::string ToUtf8(const std::string& cp1250);
std::string FromUtf8(const std::string& utf8);

// Sets the font of design for drawing; answers the text colour.
Fl_Color ApplyFont(const FontDesign& font);
// Draws a caption with "&" accelerators, left and top aligned, emboss when disabled.
void DrawCaption(const std::string& utf8, int x, int y, int w, int h, Fl_Color colour, bool enabled,
                 Fl_Align align, bool underline);

// Makes the FLTK widget for a design, inside the current group.
Widget* MakeWidget(const Design& design, int x, int y);

}  // namespace plat::ui
