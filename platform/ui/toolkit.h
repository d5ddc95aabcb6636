// The installer's window toolkit: forms and the controls they hold, a timer, modal
// showing, message boxes, the shell's "open" verb. Texts cross this boundary as
// Windows-1250 bytes; the toolkit underneath sees UTF-8 (FLTK, linked statically, on
// Linux) or UTF-16 (the system's own controls on Windows, platform/win32/ui/).
// Positions and sizes are pixels at 96 dpi, relative to the parent's client area.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat::ui {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct FontDesign {
    int HeightPx = 11;
    bool Bold = false, Italic = false, Underline = false;
    bool SystemColour = true;  // the window-text colour; otherwise Colour
    Rgb Colour;
};

enum class WidgetKind { Label, Edit, Memo, Button, GroupBox, Panel, Picture, FolderList, DriveList, ProgressBar };

// A progress bar's range: its position runs from 0 (empty) to this (full).
inline constexpr int ProgressRange = 1000;

struct Design {
    WidgetKind Kind = WidgetKind::Label;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Text;                // caption ("&" marks the accelerator) or edit text
    std::vector<std::string> Lines;  // memo
    FontDesign Font;
    bool Transparent = false;
    bool AutoSize = true;  // labels: the caption decides the size
    bool HandCursor = false;
    bool ReadOnly = false;
    bool VerticalScrollBar = false;
    bool Default = false;  // Enter presses it
    bool Cancel = false;   // Escape presses it
    bool Visible = true;
    bool Enabled = true;
    std::string Glyph;    // embedded picture of two frames side by side: normal, disabled
    std::string Picture;  // embedded picture drawn at the top left, not stretched
    int ItemHeight = 16;  // folder list rows
    int Position = 0;     // progress bar: 0 to ProgressRange
};

class Widget {
public:
    virtual ~Widget() = default;

    virtual void SetText(const std::string& text) = 0;  // caption, edit text, or folder
    virtual std::string Text() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Focus() = 0;
    // Draws the widget now, without waiting for the event loop.
    virtual void RepaintNow() = 0;
    // A progress bar's position, 0 to ProgressRange; other widgets have none.
    virtual void SetPosition(int /*position*/) {}

    std::function<void()> OnClick;        // buttons, labels; a label's accelerator too
    std::function<void()> OnChange;       // the user changed the text or the folder
};

class Form {
public:
    Form(const std::string& caption, int clientWidth, int clientHeight, bool stayOnTop);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Adds a control; parent is null for the form itself or a group box or panel of
    // this form. Later controls are drawn over earlier ones; focus moves in this order.
    Widget& Add(const Design& design, Widget* parent = nullptr);

    // A folder list and a drive selector that follows it: picking a drive opens that
    // drive's last folder in the list.
    void Link(Widget& driveSelector, Widget& folderList);

    void Show();  // centred on the screen
    void Hide();
    // Shows the form and serves events until it is hidden; other forms take no input.
    void ShowModal();

    // The title-bar close box (and Escape when no cancel button takes it).
    std::function<void()> OnCloseBox;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Connects to the display; false (with the reason in error) when there is none.
// Called before the first form is made.
bool Open(std::string& error);
// Serves events until no form is shown.
void Run();
// Dispatches the pending events and draws what needs it.
void Pump();
// Calls tick every interval while events are served.
void StartTimer(unsigned intervalMs, std::function<void()> tick);
// True when the Windows virtual key is held down now.
bool KeyDown(int virtualKey);
// A modal box: text and caption in Windows-1250; flags as plat::ShowMessageBox (0x10:
// the stop icon, 0x04: Yes and No buttons). Answers IDOK, or IDYES or IDNO.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
// Asks the desktop (xdg-open) or the shell ("open") to open url; the result is not examined.
void OpenUrl(const std::string& url);
// The default beep.
void Beep();

}  // namespace plat::ui
