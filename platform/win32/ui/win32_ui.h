// Shared by the Windows side of the toolkit: the form's state, the controls, fonts and
// pictures. Labels and the picture are drawn by their parent window, as in the classic
// form libraries; the other controls are the system's own windows. Only files in this
// folder include it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/pictures.h"
#include "platform/ui/toolkit.h"
#include <windows.h>

namespace plat::ui {

class Control;

// Window classes of the toolkit.
inline constexpr const wchar_t* FormClass = L"KodrixForm";
inline constexpr const wchar_t* ContainerClass = L"KodrixGroup";

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct Form::Impl {
    ~Impl();

    HWND window = nullptr;
    Form* form = nullptr;
    std::vector<std::unique_ptr<Control>> controls;  // creation order
    int nextId = 100;  // control ids; 1 and 2 are the dialog manager's IDOK and IDCANCEL
    std::vector<HWND> disabledForModal;

    HFONT Font(const FontDesign& design);

    // The form's own messages; false leaves a message to the dialog default.
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Messages that a form and its group boxes share: control notifications, drawing of
    // owner-drawn controls, and the mouse over labels.
    bool HandleShared(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Keys that the dialog manager would take otherwise: a label's or button's Alt+letter.
    bool PreTranslate(const MSG& message);
    // Draws the labels and pictures whose parent window is parent.
    void PaintWindowless(HWND parent, HDC dc);

    Control* FromWindow(HWND control) const;
    Control* WindowlessAt(HWND parent, POINT point) const;

private:
    std::map<std::tuple<int, bool, bool, bool>, HFONT> fonts_;
    Control* pressedLabel_ = nullptr;
};

// The form of a top-level window of ours, or null.
Form::Impl* FormOfWindow(HWND window);

// The window classes, registered once.
void RegisterClasses();
// The forms in existence, for the message loop.
void AddForm(Form::Impl& form);
void RemoveForm(Form::Impl& form);
const std::vector<Form::Impl*>& Forms();
// Serves messages while more() holds.
void ServeWhile(const std::function<bool()>& more);

class Control : public Widget {
public:
    Control(Form::Impl& form, Control* parent, const Design& design);
    ~Control() override;

    void SetText(const std::string& text) override;
    std::string Text() const override { return design_.Text; }
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void Focus() override;
    void RepaintNow() override;

    const Design& GetDesign() const { return design_; }
    HWND Window() const { return window_; }
    int Id() const { return id_; }
    Control* Parent() const { return parent_; }
    // The window that holds this control: its container's or the form's.
    HWND ParentWindow() const;
    // In the parent window's client coordinates.
    RECT Bounds() const;
    // Visible with every container around it, and enabled.
    bool Showing() const;
    bool Usable() const;

    // Labels and pictures draw themselves into their parent's paint.
    virtual void Paint(HDC) {}
    virtual bool DrawItem(const DRAWITEMSTRUCT&) { return false; }
    virtual void Notify(WORD) {}
    // Alt+letter on this control's caption: a button presses, a label focuses the next control.
    virtual bool Accelerate() { return false; }
    virtual bool TakesFocus() const { return window_ != nullptr; }
    virtual bool IsContainer() const { return false; }

protected:
    // Makes the control's window; extendedStyle and style as for CreateWindowEx.
    bool HasFocus() const;
    void KeepFocusInForm(bool hadFocus);
    void Create(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, const std::wstring& text);
    HFONT OwnFont() { return form_.Font(design_.Font); }

    Form::Impl& form_;
    Control* parent_;
    Design design_;
    HWND window_ = nullptr;
    int id_ = 0;
    RECT autoSize_{};  // labels: the caption's extent
};

// Makes the control for a design.
std::unique_ptr<Control> NewControl(Form::Impl& form, Control* parent, const Design& design);
std::unique_ptr<Control> NewFolderList(Form::Impl& form, Control* parent, const Design& design);
std::unique_ptr<Control> NewDriveList(Form::Impl& form, Control* parent, const Design& design);

// Windows-1250 <-> UTF-16.
std::wstring Wide(const std::string& cp1250);
std::string Narrow(const std::wstring& wide);
std::wstring WindowText(HWND window);

// The caption's "&x" accelerator letter, upper case; 0 when there is none.
wchar_t AcceleratorOf(const std::string& caption);

COLORREF TextColour(const FontDesign& font);
// Draws text with "&" accelerators; engraved when disabled, as the classic controls do.
void DrawCaption(HDC dc, const std::wstring& text, RECT rect, UINT format, COLORREF colour, bool enabled);

// An RGBA picture, or part of one, drawn over a plain background colour.
void DrawPicture(HDC dc, int x, int y, const RgbaImage& image, int fromX, int width, int height, COLORREF background);

}  // namespace plat::ui
