// A form: a top-level window with a fixed dialog frame, centred, holding the controls in
// creation order. Its window class runs on the dialog default procedure, so that the
// dialog manager's keyboard (Tab, Enter, Escape) and focus keeping work for it.
#include "platform/win32/ui/win32_ui.h"

#include <cwctype>
#include <utility>

#include "platform/ui/folder_list.h"

namespace plat::ui {

namespace {

// WS_CLIPCHILDREN keeps the form's own painting of windowless controls from drawing over child
// windows.
constexpr DWORD FormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

bool IsButton(const Control& c) { return c.GetDesign().Kind == WidgetKind::Button; }

}  // namespace

Form::Impl* FormOfWindow(HWND window) {
    for (Form::Impl* form : Forms())
        if (form->window == window) return form;
    return nullptr;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE arrives before most other messages; it stores the Impl passed to CreateWindowExW
    // so later messages can find their form, while messages before it go straight to DefDlgProcW.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form::Impl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form::Impl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    LRESULT result = 0;
    // Messages that Handle does not take fall through to the dialog default procedure.
    if (form && form->window == window && form->Handle(message, wParam, lParam, result)) return result;
    return ::DefDlgProcW(window, message, wParam, lParam);
}

Form::Impl::~Impl() {
    // The form owns every cached font; the HFONTs handed to its controls are invalid once it is
    // gone.
    for (auto& [key, font] : fonts_) ::DeleteObject(font);
}

HFONT Form::Impl::Font(const FontDesign& design) {
    // Colour is not part of the key, so designs that differ only in colour share one HFONT.
    const auto key = std::make_tuple(design.HeightPx, design.Bold, design.Italic, design.Underline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // The texts are Windows-1250: the Central European character set keeps their letters
    // whatever the system's own code page.
    HFONT font = ::CreateFontW(-design.HeightPx, 0, 0, 0, design.Bold ? FW_BOLD : FW_NORMAL, design.Italic,
                               design.Underline, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    fonts_[key] = font;
    return font;
}

Control* Form::Impl::FromWindow(HWND control) const {
    if (!control) return nullptr;
    for (const auto& c : controls)
        if (c->Window() == control) return c.get();
    return nullptr;
}

Control* Form::Impl::WindowlessAt(HWND parent, POINT point) const {
    // The search runs newest first, matching paint order, so the control drawn on top wins; only
    // windowless, showing controls of this parent that react to clicks or show a hand cursor are
    // hit.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        Control& c = **it;
        if (c.Window() || c.ParentWindow() != parent || !c.Showing()) continue;
        if (!c.OnClick && !c.GetDesign().HandCursor) continue;
        const RECT r = c.Bounds();
        if (::PtInRect(&r, point)) return &c;
    }
    return nullptr;
}

void Form::Impl::PaintWindowless(HWND parent, HDC dc) {
    for (const auto& c : controls)
        if (!c->Window() && c->ParentWindow() == parent && c->GetDesign().Visible) c->Paint(dc);
}

bool Form::Impl::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_CLOSE:
        // The close box never destroys the window itself; OnCloseBox decides, and returning true
        // keeps DefDlgProcW from acting.
        if (form->OnCloseBox) form->OnCloseBox();
        result = 0;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        PaintWindowless(window, dc);
        ::EndPaint(window, &ps);
        result = 0;
        return true;
    }
    case DM_GETDEFID: {
        // Enter presses the focused button, otherwise the default button.
        Control* target = FromWindow(::GetFocus());
        if (!target || !IsButton(*target)) {
            target = nullptr;
            // When several usable default buttons exist, the last one in creation order is taken.
            for (const auto& c : controls)
                if (IsButton(*c) && c->GetDesign().Default && c->Showing() && c->Usable()) target = c.get();
        }
        // A result of 0 tells the dialog manager there is no default button.
        result = target ? MAKELRESULT(target->Id(), DC_HASDEFID) : 0;
        return true;
    }
    default:
        return HandleShared(window, message, wParam, lParam, result);
    }
}

bool Form::Impl::HandleShared(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam), code = HIWORD(wParam);
        result = 0;
        // A WM_COMMAND of IDCANCEL with no control window comes from the dialog manager on Escape;
        // only the first showing, usable cancel button is clicked, and with none Escape does
        // nothing.
        if (id == IDCANCEL && !lParam) {  // Escape: the cancel button, when one takes it
            for (const auto& c : controls)
                if (IsButton(*c) && c->GetDesign().Cancel && c->Showing() && c->Usable()) {
                    c->Notify(BN_CLICKED);
                    break;
                }
            return true;
        }
        for (const auto& c : controls)
            if (c->Id() == id) {
                // Each other command goes to the first control with that id, along with its
                // notification code.
                c->Notify(code);
                break;
            }
        return true;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        Control* c = FromWindow(item->hwndItem);
        // The result is TRUE only when the control drew the item itself.
        result = c && c->DrawItem(*item);
        return c != nullptr;
    }
    case WM_SETCURSOR: {
        // Only the cursor over the owner's own client area is handled; returning false leaves the
        // cursor to the default handling.
        if (reinterpret_cast<HWND>(wParam) != owner || LOWORD(lParam) != HTCLIENT) return false;
        POINT p;
        ::GetCursorPos(&p);
        ::ScreenToClient(owner, &p);
        Control* c = WindowlessAt(owner, p);
        if (!c || !c->GetDesign().HandCursor) return false;
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        result = TRUE;
        return true;
    }
    case WM_LBUTTONDOWN: {
        // The casts to short keep coordinates left of or above the window negative.
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        pressedLabel_ = WindowlessAt(owner, p);
        // Capturing the mouse makes the button-up come here even when it is released outside the
        // window.
        if (pressedLabel_) ::SetCapture(owner);
        result = 0;
        return pressedLabel_ != nullptr;
    }
    case WM_LBUTTONUP: {
        if (!pressedLabel_) return false;
        ::ReleaseCapture();
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        Control* pressed = std::exchange(pressedLabel_, nullptr);
        // The click fires only if the button is released over the same control it was pressed on;
        // dragging away cancels it.
        if (WindowlessAt(owner, p) == pressed && pressed->OnClick) pressed->OnClick();
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

bool Form::Impl::PreTranslate(const MSG& message) {
    // WM_SYSCHAR carries Alt+key; the key is compared in upper case with each caption's
    // accelerator, and the first control whose Accelerate returns true consumes the message.
    if (message.message != WM_SYSCHAR) return false;
    const wchar_t key = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(message.wParam)));
    for (const auto& c : controls)
        if (c->Showing() && c->Usable() && AcceleratorOf(c->GetDesign().Text) == key && c->Accelerate()) return true;
    return false;
}

Form::Form(const std::string& caption, int clientWidth, int clientHeight, bool stayOnTop)
    : impl_(std::make_unique<Impl>()) {
    RegisterClasses();
    impl_->form = this;
    // A window that stays on top is a dialog of the main window: no icon, no taskbar button.
    const DWORD extended = WS_EX_CONTROLPARENT | (stayOnTop ? WS_EX_TOPMOST | WS_EX_DLGMODALFRAME : WS_EX_APPWINDOW);
    // The requested size is the client area; AdjustWindowRectEx grows it to the outer size for
    // this style.
    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, FormStyle, FALSE, extended);
    ::CreateWindowExW(extended, FormClass, Wide(caption).c_str(), FormStyle, 0, 0, frame.right - frame.left,
                      frame.bottom - frame.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), impl_.get());
    AddForm(*impl_);
}

Form::~Form() {
    // The form leaves the list of forms before its window is destroyed, so FormOfWindow and
    // ShowModal no longer see it.
    RemoveForm(*impl_);
    if (impl_->window) ::DestroyWindow(impl_->window);
}

Widget& Form::Add(const Design& design, Widget* parent) {
    // A parent that is not a Control, or not a container, puts the new control directly on the
    // form.
    auto* container = dynamic_cast<Control*>(parent);
    if (container && !container->IsContainer()) container = nullptr;
    impl_->controls.push_back(NewControl(*impl_, container, design));
    // The returned reference stays valid as controls grows, because the vector moves only the
    // unique_ptrs.
    return *impl_->controls.back();
}

void Form::Link(Widget& driveSelector, Widget& folderList) { LinkDriveToFolders(driveSelector, folderList); }

void Form::Show() {
    HWND window = impl_->window;
    RECT r;
    ::GetWindowRect(window, &r);
    // The form is centred on the primary screen.
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
    ::UpdateWindow(window);
}

void Form::Hide() {
    // The windows that the modal show disabled come back first, so that the activation
    // passes to the owner and not to another program.
    for (HWND w : impl_->disabledForModal) ::EnableWindow(w, TRUE);
    impl_->disabledForModal.clear();
    ::ShowWindow(impl_->window, SW_HIDE);
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);  // wakes a loop waiting for this
}

void Form::ShowModal() {
    Impl& self = *impl_;
    HWND owner = ::GetActiveWindow();
    // The form is owned only by another of the program's forms that is active; otherwise it has no
    // owner.
    if (owner == self.window || !FormOfWindow(owner)) owner = nullptr;
    ::SetWindowLongPtrW(self.window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    // Only forms that were visible and enabled are disabled and recorded, so afterwards no others
    // get enabled.
    for (Impl* other : Forms())
        if (other != &self && ::IsWindowVisible(other->window) && ::IsWindowEnabled(other->window)) {
            ::EnableWindow(other->window, FALSE);
            self.disabledForModal.push_back(other->window);
        }
    Show();
    // The loop serves messages until the form is hidden, normally by Hide.
    ServeWhile([&self] { return ::IsWindowVisible(self.window) != FALSE; });
    // When Hide ended the loop the list is already empty; if the window was hidden some other way,
    // this re-enables the forms.
    for (HWND w : self.disabledForModal) ::EnableWindow(w, TRUE);
    self.disabledForModal.clear();
}

}  // namespace plat::ui
