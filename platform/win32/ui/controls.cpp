// The simple controls: labels and the picture, drawn by their parent window; the
// one-line edit, the read-only memo, the glyph button and the progress bar, which are the
// system's edit, owner-drawn button and progress windows; group boxes and panels, windows
// of our own class that hold further controls.
#include <algorithm>
#include <optional>

#include "platform/win32/ui/win32_ui.h"

#include <commctrl.h>

namespace plat::ui {

// No window is made here. Controls backed by a system window call Create from their own
// constructors; the windowless ones (Label, Picture) are painted by their parent.
Control::Control(Form::Impl& form, Control* parent, const Design& design)
    : form_(form), parent_(parent), design_(design) {}

Control::~Control() = default;

// A control inside a group box or panel belongs to that container's window; otherwise it belongs
// to the form's.
HWND Control::ParentWindow() const { return parent_ ? parent_->Window() : form_.window; }

// A measured size wins whenever it has width. Otherwise the rectangle comes from the design: Left
// 10 and Width 80 give a right edge of 90.
RECT Control::Bounds() const {
    if (autoSize_.right > autoSize_.left) return autoSize_;
    return {design_.Left, design_.Top, design_.Left + design_.Width, design_.Top + design_.Height};
}

// A control shows only when it and every container above it are visible; Usable follows the same
// rule for enabled.
bool Control::Showing() const { return design_.Visible && (!parent_ || parent_->Showing()); }
bool Control::Usable() const { return design_.Enabled && (!parent_ || parent_->Usable()); }

// Ids are taken in order from the form's counter. The object pointer stored in GWLP_USERDATA is
// how window procedures such as Memo::Proc and Container::Proc find their control, so it is set
// before any later message depends on it.
void Control::Create(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, const std::wstring& text) {
    id_ = form_.nextId++;
    style |= WS_CHILD | WS_CLIPSIBLINGS | (design_.Visible ? WS_VISIBLE : 0) | (design_.Enabled ? 0 : WS_DISABLED);
    window_ = ::CreateWindowExW(extendedStyle, windowClass, text.c_str(), style, design_.Left, design_.Top,
                                design_.Width, design_.Height, ParentWindow(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(OwnFont()), FALSE);
    // A new child goes to the bottom of the stacking order: that order is the dialog
    // manager's tab order, and it is the creation order.
    ::SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Unchanged text does nothing. A windowless control only records the text here.
void Control::SetText(const std::string& text) {
    if (text == design_.Text) return;
    design_.Text = text;
    if (window_) {
        ::SetWindowTextW(window_, Wide(text).c_str());
        ::InvalidateRect(window_, nullptr, TRUE);
    }
}

// Hiding or disabling the window that has the keyboard focus leaves the focus nowhere,
// and then Windows sends the keys as system keys, which no dialog key handling sees:
// the form itself takes the focus instead.
void Control::KeepFocusInForm(bool hadFocus) {
    // The focus is moved only when this control had it, nothing holds it now, and the form is the
    // active window, so no other window's focus is taken.
    if (hadFocus && !::GetFocus() && ::GetActiveWindow() == form_.window) ::SetFocus(form_.window);
}

// Focus on a window inside this control, such as a container's child, counts as the control's
// focus.
bool Control::HasFocus() const {
    HWND focus = ::GetFocus();
    return window_ && focus && (focus == window_ || ::IsChild(window_, focus));
}

void Control::SetVisible(bool visible) {
    if (visible == design_.Visible) return;
    design_.Visible = visible;
    if (window_) {
        // Focus has to be checked before hiding, since afterwards the window no longer has it.
        const bool hadFocus = HasFocus();
        ::ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
        KeepFocusInForm(hadFocus);
    } else {
        // A windowless control has no window to hide, so its rectangle in the parent is redrawn
        // instead, with or without it.
        const RECT r = Bounds();
        ::InvalidateRect(ParentWindow(), &r, TRUE);
    }
}

void Control::SetEnabled(bool enabled) {
    if (enabled == design_.Enabled) return;
    design_.Enabled = enabled;
    if (window_) {
        const bool hadFocus = HasFocus();
        ::EnableWindow(window_, enabled);
        ::InvalidateRect(window_, nullptr, TRUE);
        KeepFocusInForm(hadFocus);
    } else {
        const RECT r = Bounds();
        ::InvalidateRect(ParentWindow(), &r, TRUE);
    }
}

void Control::Focus() {
    if (window_) ::SetFocus(window_);
}

// UpdateWindow paints at once instead of waiting for the message loop; a windowless control
// repaints through its parent.
void Control::RepaintNow() {
    if (window_) {
        ::InvalidateRect(window_, nullptr, TRUE);
        ::UpdateWindow(window_);
    } else {
        const RECT r = Bounds();
        ::InvalidateRect(ParentWindow(), &r, TRUE);
        ::UpdateWindow(ParentWindow());
    }
}

namespace {

// Windowless: the parent paints it through Paint, and Measure runs in the constructor so an
// auto-sized label has its size from the start.
class Label : public Control {
public:
    Label(Form::Impl& form, Control* parent, const Design& design) : Control(form, parent, design) { Measure(); }

    void SetText(const std::string& text) override {
        if (text == design_.Text) return;
        // The union of the old and new rectangles is redrawn, so a caption that shrinks leaves no
        // trace of its old text.
        RECT before = Bounds();
        design_.Text = text;
        Measure();
        const RECT after = Bounds();
        ::UnionRect(&before, &before, &after);
        ::InvalidateRect(ParentWindow(), &before, TRUE);
    }
    void Paint(HDC dc) override {
        RECT r = Bounds();
        if (!design_.Transparent) ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
        HGDIOBJ old = ::SelectObject(dc, OwnFont());
        ::SetBkMode(dc, TRANSPARENT);
        DrawCaption(dc, Wide(design_.Text), r, Format(), TextColour(design_.Font), design_.Enabled);
        ::SelectObject(dc, old);
    }
    // Looks through form_.controls in order. After this label it focuses the first later control
    // with the same parent that takes the focus, shows and is usable. It returns false when there
    // is none.
    bool Accelerate() override {
        // The next control (in creation order, beside this label) that takes the focus.
        bool after = false;
        for (const auto& c : form_.controls) {
            if (c.get() == this) after = true;
            else if (after && c->Parent() == parent_ && c->TakesFocus() && c->Showing() && c->Usable()) {
                c->Focus();
                return true;
            }
        }
        return false;
    }
    bool TakesFocus() const override { return false; }

private:
    UINT Format() const { return DT_LEFT | DT_TOP | DT_EXPANDTABS | (design_.AutoSize ? DT_NOCLIP : 0); }
    // An auto-sized label is as large as its caption.
    void Measure() {
        if (!design_.AutoSize) return;
        HWND parent = ParentWindow();
        HDC dc = ::GetDC(parent);
        HGDIOBJ old = ::SelectObject(dc, OwnFont());
        // An empty caption is measured as one space, so the label still gets a line's height.
        const std::wstring text = Wide(design_.Text.empty() ? std::string(" ") : design_.Text);
        RECT r{0, 0, 0, 0};
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | Format());
        ::SelectObject(dc, old);
        ::ReleaseDC(parent, dc);
        // The width is at least 1, so Bounds still treats the measured rectangle as set (right
        // greater than left).
        autoSize_ = {design_.Left, design_.Top, design_.Left + std::max<LONG>(r.right, 1), design_.Top + r.bottom};
    }
};

class Picture : public Control {
public:
    // The image is decoded once here. If decoding gives nothing, Paint draws nothing.
    Picture(Form::Impl& form, Control* parent, const Design& design)
        : Control(form, parent, design), image_(DecodeGif(FindPicture(design.Picture))) {}
    void Paint(HDC dc) override {
        if (!image_) return;
        // Drawn at its design position and clipped to the smaller of the design size and the image
        // size.
        DrawPicture(dc, design_.Left, design_.Top, *image_, 0, std::min(design_.Width, image_->Width),
                    std::min(design_.Height, image_->Height), ::GetSysColor(COLOR_BTNFACE));
    }
    bool TakesFocus() const override { return false; }

private:
    std::optional<RgbaImage> image_;
};

class Edit : public Control {
public:
    Edit(Form::Impl& form, Control* parent, const Design& design) : Control(form, parent, design) {
        Create(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, Wide(design.Text));
    }
    void Notify(WORD code) override {
        if (code != EN_CHANGE) return;
        // Keeping design_.Text in step with what is typed lets SetText's comparison see the
        // current text.
        design_.Text = Narrow(WindowText(window_));
        if (OnChange) OnChange();
    }
    // Focused by the program, the whole text is selected, ready to be typed over.
    void Focus() override {
        ::SetFocus(window_);
        ::SendMessageW(window_, EM_SETSEL, 0, -1);
    }
};

class Memo : public Control {
public:
    Memo(Form::Impl& form, Control* parent, const Design& design) : Control(form, parent, design) {
        std::string text;
        // Lines are joined with CRLF and the last pair is dropped, so {"a","b"} becomes "a\r\nb".
        // No lines give empty text.
        for (const std::string& line : design.Lines) text += line + "\r\n";
        if (!text.empty()) text.resize(text.size() - 2);
        Create(L"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP | (design.ReadOnly ? ES_READONLY : 0) |
                            (design.VerticalScrollBar ? WS_VSCROLL : 0),
               WS_EX_CLIENTEDGE, Wide(text));
        // Subclassing comes after Create, which has already stored the object pointer that Proc
        // reads back.
        original_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Memo::Proc)));
    }
    void SetText(const std::string&) override {}  // the lines are fixed

private:
    // A read-only text leaves Enter, Escape and Tab to the dialog, and keeps the caret
    // where it was when tabbed into.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<Memo*>(reinterpret_cast<Control*>(::GetWindowLongPtrW(window, GWLP_USERDATA)));
        LRESULT result = ::CallWindowProcW(self->original_, window, message, wParam, lParam);
        // The original procedure answers first; only the answer to WM_GETDLGCODE is changed
        // afterwards.
        if (message == WM_GETDLGCODE) result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_HASSETSEL);
        return result;
    }
    WNDPROC original_ = nullptr;
};

class Button : public Control {
public:
    Button(Form::Impl& form, Control* parent, const Design& design) : Control(form, parent, design) {
        // A missing or undecodable glyph leaves glyph_ empty, and the button draws its caption
        // alone.
        if (!design.Glyph.empty()) glyph_ = DecodeGif(FindPicture("glyph_" + design.Glyph));
        Create(L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0, Wide(design.Text));
    }
    void Notify(WORD code) override {
        // An owner-drawn button reports the second click of a quick pair as a double click.
        if ((code == BN_CLICKED || code == BN_DOUBLECLICKED) && OnClick) OnClick();
    }
    bool Accelerate() override {
        if (!OnClick) return false;
        OnClick();
        return true;
    }
    bool DrawItem(const DRAWITEMSTRUCT& item) override {
        HDC dc = item.hDC;
        RECT r = item.rcItem;
        const bool pressed = item.itemState & ODS_SELECTED, focused = item.itemState & ODS_FOCUS;
        const bool enabled = !(item.itemState & ODS_DISABLED);
        ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
        // The frame is drawn only for an enabled button, and the face inside it shrinks by one
        // pixel on each side.
        if ((design_.Default || focused) && enabled) {  // the default button's black frame
            ::FrameRect(dc, &r, ::GetSysColorBrush(COLOR_WINDOWFRAME));
            ::InflateRect(&r, -1, -1);
        }
        if (pressed) ::FrameRect(dc, &r, ::GetSysColorBrush(COLOR_BTNSHADOW));
        else ::DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        // Pressed contents move one pixel down and right.
        const int shift = pressed ? 1 : 0;

        // Glyph and caption side by side, centred together, 4 pixels apart.
        HGDIOBJ old = ::SelectObject(dc, OwnFont());
        ::SetBkMode(dc, TRANSPARENT);
        const std::wstring caption = Wide(design_.Text);
        RECT text{0, 0, 0, 0};
        if (!caption.empty()) ::DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
        // The glyph image holds two frames side by side: the left half is used when enabled and
        // the right half when disabled, so the width is halved and the source x is 0 or gw.
        const int gw = glyph_ ? glyph_->Width / 2 : 0, gh = glyph_ ? glyph_->Height : 0;
        const int gap = glyph_ && text.right ? 4 : 0;
        const int width = item.rcItem.right - item.rcItem.left, height = item.rcItem.bottom - item.rcItem.top;
        // For example, width 75, glyph 16, gap 4 and caption 30 give a left edge of (75-50)/2 =
        // 12.
        const int left = (width - (gw + gap + text.right)) / 2 + shift;
        if (glyph_)
            DrawPicture(dc, left, (height - gh) / 2 + shift, *glyph_, enabled ? 0 : gw, gw, gh,
                        ::GetSysColor(COLOR_BTNFACE));
        if (text.right) {
            const int top = (height - text.bottom) / 2 + shift;
            const RECT at{left + gw + gap, top, left + gw + gap + text.right + 2, top + text.bottom};
            DrawCaption(dc, caption, at, DT_LEFT | DT_TOP | DT_SINGLELINE, ::GetSysColor(COLOR_BTNTEXT), enabled);
        }
        ::SelectObject(dc, old);
        // The focus dots sit 4 pixels inside the button's edge.
        if (focused && enabled) {
            RECT dots = item.rcItem;
            ::InflateRect(&dots, -4, -4);
            ::DrawFocusRect(dc, &dots);
        }
        return true;
    }

private:
    std::optional<RgbaImage> glyph_;
};

// The system's progress bar (comctl32's, registered by RegisterClasses), smooth: a thin
// bar has no room for the blocks.
class ProgressBar : public Control {
public:
    ProgressBar(Form::Impl& form, Control* parent, const Design& design) : Control(form, parent, design) {
        Create(PROGRESS_CLASSW, PBS_SMOOTH, 0, L"");
        ::SendMessageW(window_, PBM_SETRANGE32, 0, ProgressRange);
        ::SendMessageW(window_, PBM_SETPOS, static_cast<WPARAM>(design_.Position), 0);
    }
    void SetPosition(int position) override {
        // Out-of-range values are pinned: -5 becomes 0. An unchanged position sends no message.
        position = std::clamp(position, 0, ProgressRange);
        if (position == design_.Position) return;
        design_.Position = position;
        ::SendMessageW(window_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }
    bool TakesFocus() const override { return false; }
};

// Group box and panel: windows of our own class that hold further controls, draw their
// frame and caption and the labels on them, and pass the controls' notifications on.
class Container : public Control {
public:
    Container(Form::Impl& form, Control* parent, const Design& design) : Control(form, parent, design) {
        // WS_EX_CONTROLPARENT lets dialog navigation tab into the children, and WS_CLIPCHILDREN
        // keeps the container's painting off them.
        Create(ContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, Wide(design.Text));
    }
    bool IsContainer() const override { return true; }
    bool TakesFocus() const override { return false; }

    void Paint(HDC dc) override {
        RECT r;
        ::GetClientRect(window_, &r);
        if (design_.Kind == WidgetKind::Panel) {
            ::DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        } else {
            // The etched frame starts half a line down; the caption sits on it at 8.
            HGDIOBJ old = ::SelectObject(dc, OwnFont());
            TEXTMETRICW metrics;
            ::GetTextMetricsW(dc, &metrics);
            RECT frame = r;
            // Moving the top down by half the text height makes the etched line run through the
            // middle of the caption.
            frame.top += metrics.tmHeight / 2;
            ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
            const std::wstring caption = Wide(design_.Text);
            if (!caption.empty()) {
                RECT text{0, 0, 0, 0};
                ::DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
                // The caption's background is filled first, which breaks the etched line behind
                // the text.
                RECT at{8, 0, 8 + text.right, text.bottom};
                ::FillRect(dc, &at, ::GetSysColorBrush(COLOR_BTNFACE));
                ::SetBkMode(dc, TRANSPARENT);
                // The caption is drawn alike whether the group is enabled or not.
                DrawCaption(dc, caption, at, DT_LEFT | DT_TOP | DT_SINGLELINE, TextColour(design_.Font), true);
            }
            ::SelectObject(dc, old);
        }
        // Labels and pictures on the container are windowless, so they are painted here after the
        // frame.
        form_.PaintWindowless(window_, dc);
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Control*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        // Messages sent during CreateWindowExW arrive before Create stores the pointer, so they
        // get default handling.
        if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
        auto& container = static_cast<Container&>(*self);
        LRESULT result = 0;
        // The form's shared handling gets the first look at every message.
        if (container.form_.HandleShared(window, message, wParam, lParam, result)) return result;
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(window, &ps);
            container.Paint(dc);
            ::EndPaint(window, &ps);
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            // Colour requests from the container's children go to the form, so they are coloured
            // like the form's direct children.
            return ::SendMessageW(container.form_.window, message, wParam, lParam);
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
    }
};

}  // namespace

// Gives the window class a procedure from outside this file's anonymous namespace.
LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Container::Proc(window, message, wParam, lParam);
}

std::unique_ptr<Control> NewControl(Form::Impl& form, Control* parent, const Design& design) {
    switch (design.Kind) {
    case WidgetKind::Label: return std::make_unique<Label>(form, parent, design);
    case WidgetKind::Edit: return std::make_unique<Edit>(form, parent, design);
    case WidgetKind::Memo: return std::make_unique<Memo>(form, parent, design);
    case WidgetKind::Button: return std::make_unique<Button>(form, parent, design);
    case WidgetKind::GroupBox:
    case WidgetKind::Panel: return std::make_unique<Container>(form, parent, design);
    case WidgetKind::Picture: return std::make_unique<Picture>(form, parent, design);
    case WidgetKind::FolderList: return NewFolderList(form, parent, design);
    case WidgetKind::DriveList: return NewDriveList(form, parent, design);
    case WidgetKind::ProgressBar: return std::make_unique<ProgressBar>(form, parent, design);
    }
    // Reached only for a kind that the switch does not list.
    return nullptr;
}

}  // namespace plat::ui
