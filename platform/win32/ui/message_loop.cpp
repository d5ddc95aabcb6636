// The message loop, the timer, keys, and the system's services: message boxes, the
// shell's "open" verb and the default beep.
#include <algorithm>

#include "platform/win32/ui/win32_ui.h"

#include <commctrl.h>
#include <shellapi.h>

namespace plat::ui {

namespace {

constexpr const wchar_t* TimerClass = L"KodrixTimer";

std::vector<Form::Impl*>& FormList() {
    static std::vector<Form::Impl*> forms;
    return forms;
}

struct Timer {
    std::function<void()> tick;
};

LRESULT CALLBACK TimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        reinterpret_cast<Timer*>(wParam)->tick();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The window that receives the timers' ticks: a message-only window, made once.
HWND TimerWindow() {
    static HWND window = ::CreateWindowExW(0, TimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                           ::GetModuleHandleW(nullptr), nullptr);
    return window;
}

// One message, as a dialog's loop handles it: the accelerators of labels and buttons
// first, then the dialog manager's keys (Tab, Enter, Escape), then the window's procedure.
void Dispatch(MSG& message) {
    HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (Form::Impl* form = root ? FormOfWindow(root) : nullptr) {
        if (form->PreTranslate(message)) return;
        if (::IsDialogMessageW(root, &message)) return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

bool AnyFormShown() {
    return std::any_of(FormList().begin(), FormList().end(),
                       [](const Form::Impl* f) { return ::IsWindowVisible(f->window) != FALSE; });
}

}  // namespace

// The progress bar's class is comctl32's, registered on request. The library is loaded
// here, with the first window, and not imported: loading it sets up the user's desktop,
// which an unattended run never needs and which takes a second under Wine.
void RegisterProgressBarClass() {
    HMODULE library = ::LoadLibraryW(L"comctl32.dll");
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    // Through the generic function type, which any function's address may pass.
    const auto found = library ? reinterpret_cast<void (*)()>(::GetProcAddress(library, "InitCommonControlsEx")) : nullptr;
    const auto init = reinterpret_cast<InitFunction>(found);
    INITCOMMONCONTROLSEX common{sizeof common, ICC_PROGRESS_CLASS};
    if (init) init(&common);
}

void RegisterClasses() {
    static const bool registered = [] {
        RegisterProgressBarClass();
        HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = FormProc;
        form.cbWndExtra = DLGWINDOWEXTRA;
        form.hInstance = instance;
        form.hIcon = ::LoadIconW(instance, L"MAINICON");
        form.hIconSm = static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON, 16, 16, 0));
        form.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = FormClass;
        ::RegisterClassExW(&form);

        WNDCLASSEXW container{};
        container.cbSize = sizeof container;
        container.lpfnWndProc = ContainerProc;
        container.hInstance = instance;
        container.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        container.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        container.lpszClassName = ContainerClass;
        ::RegisterClassExW(&container);

        WNDCLASSEXW timer{};
        timer.cbSize = sizeof timer;
        timer.lpfnWndProc = TimerProc;
        timer.hInstance = instance;
        timer.lpszClassName = TimerClass;
        ::RegisterClassExW(&timer);
        return true;
    }();
    (void)registered;
}

void AddForm(Form::Impl& form) { FormList().push_back(&form); }
void RemoveForm(Form::Impl& form) { std::erase(FormList(), &form); }
const std::vector<Form::Impl*>& Forms() { return FormList(); }

void ServeWhile(const std::function<bool()>& more) {
    MSG message;
    while (more()) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));  // for the loop outside
            return;
        }
        if (got < 0) return;
        Dispatch(message);
    }
}

bool Open(std::string& error) {
    RegisterClasses();
    if (!TimerWindow()) {
        error = "cannot create a window (error " + std::to_string(::GetLastError()) + ")";
        return false;
    }
    return true;
}

void Run() { ServeWhile(AnyFormShown); }

void Pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

void StartTimer(unsigned intervalMs, std::function<void()> tick) {
    auto* timer = new Timer{std::move(tick)};  // lives as long as the program
    ::SetTimer(TimerWindow(), reinterpret_cast<UINT_PTR>(timer), intervalMs, nullptr);
}

bool KeyDown(int virtualKey) { return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    HWND owner = ::GetActiveWindow();
    if (!FormOfWindow(owner)) owner = nullptr;
    return ::MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), flags);
}

void OpenUrl(const std::string& url) {
    ::ShellExecuteW(::GetActiveWindow(), L"open", Wide(url).c_str(), L"", L"", SW_SHOWNORMAL);
}

void Beep() { ::MessageBeep(MB_OK); }

}  // namespace plat::ui
