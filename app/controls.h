// The windows' controls as plain state: what a drawing layer shows and what the event
// handlers change. No toolkit here; a toolkit reads these objects and is told through
// the owner's repaint hook when a handler wants a control shown at once.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class ControlKind {
    Picture,
    Label,
    Memo,       // multi-line text box
    Edit,       // one-line text box
    Button,     // button with a two-frame glyph
    GroupBox,
    Panel,
    FolderList,
    DriveList,
    ProgressBar,
};

// A progress bar's position when it is full.
inline constexpr int ProgressFull = 1000;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct FontDesign {
    std::string Face = "MS Sans Serif";
    int HeightPx = 11;  // 8 point at 96 pixels per inch
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool SystemTextColour = true;  // window-text colour; otherwise Colour
    Rgb Colour;
};

struct Control {
    std::string Name;
    ControlKind Kind = ControlKind::Label;
    Control* Parent = nullptr;  // null: directly on the window
    int Left = 0, Top = 0, Width = 0, Height = 0;

    // Caption of labels, buttons and groups; text of edit and memo boxes. "&" marks the
    // accelerator letter in captions.
    std::string Text;
    std::vector<std::string> Lines;  // memo only
    bool Visible = true;
    bool Enabled = true;
    int TabOrder = -1;  // -1: takes no focus

    FontDesign Font;
    bool Transparent = false;
    bool ReadOnly = false;
    bool AutoSize = true;       // labels: fit the caption
    bool HandCursor = false;
    bool VerticalScrollBar = false;
    bool Default = false;       // Enter presses it
    bool Cancel = false;        // Escape presses it
    std::string Glyph;          // name of a two-frame glyph (normal, disabled)
    std::string Picture;        // name of the picture resource
    int ItemHeight = 0;         // folder list
    bool DockBottom = false;    // panels
    int Position = 0;           // progress bar: 0 (empty) to ProgressFull

    // Visible on screen: itself and every parent.
    bool Showing() const { return Visible && (!Parent || Parent->Showing()); }
};

// A control of a window's layout: name, kind, parent (null: on the window) and place.
// tabOrder -1 takes no focus.
Control MakeControl(const char* name, ControlKind kind, Control* parent, int left, int top, int width,
                    int height, int tabOrder = -1);

struct Timer {
    bool Enabled = false;
    unsigned IntervalMs = 5;
};

}  // namespace app
