// kx-window-list CAPTION: what Windows knows of another program's visible window of that
// caption, for the window tests under Wine: its place, its client size, and each child
// window with its class, id, place in the window's client area, state and text. Ends
// with status 1 when there is no such window.
//
//   window x=<client left on screen> y=<top> width=<client> height=<client> frame=<l>,<t>,<w>,<h> enabled=<0|1>
// Texts are one line each, a line break in them shown as U+23CE.
//   control class=<class> id=<id> x=<x> y=<y> width=<w> height=<h> visible=<0|1> enabled=<0|1> focus=<0|1> text=<UTF-8>
//   row index=<i> selected=<0|1> text=<UTF-8>       (rows of a list box, after it)
// A progress bar's control line has position=<pos> range=<low>,<high> before its text.
//
// kx-window-list --all: every visible top-level window, one line each:
//   top class=<class> pid=<process id> text=<UTF-8>
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// One line of text: a line break shows as U+23CE.
std::string Line(const std::wstring& text) {
    std::wstring line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        line += text[i] == L'\n' || text[i] == L'\r' ? L'\x23CE' : text[i];
    }
    return Utf8(line);
}

// The text through the window's own procedure (an edit keeps its text there), never
// waiting long for a busy program.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000, &got);
    text.resize(got);
    return text;
}

struct Search {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK FindTop(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && TextOf(window) == search->caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK PrintTop(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    std::printf("top class=%s pid=%lu text=%s\n", Utf8(name).c_str(), static_cast<unsigned long>(pid),
                Line(TextOf(window)).c_str());
    return TRUE;
}

struct Listing {
    HWND top;
    HWND focus;
};

BOOL CALLBACK PrintChild(HWND child, LPARAM data) {
    const auto* listing = reinterpret_cast<const Listing*>(data);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, listing->top, reinterpret_cast<POINT*>(&r), 2);
    std::string progress;
    if (lstrcmpiW(name, PROGRESS_CLASSW) == 0) {
        DWORD_PTR position = 0, low = 0, high = 0;
        SendMessageTimeoutW(child, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 2000, &position);
        SendMessageTimeoutW(child, PBM_GETRANGE, TRUE, 0, SMTO_ABORTIFHUNG, 2000, &low);
        SendMessageTimeoutW(child, PBM_GETRANGE, FALSE, 0, SMTO_ABORTIFHUNG, 2000, &high);
        progress = " position=" + std::to_string(static_cast<long>(position)) + " range=" +
                   std::to_string(static_cast<long>(low)) + "," + std::to_string(static_cast<long>(high));
    }
    std::printf("control class=%s id=%d x=%ld y=%ld width=%ld height=%ld visible=%d enabled=%d focus=%d%s text=%s\n",
                Utf8(name).c_str(), GetDlgCtrlID(child), r.left, r.top, r.right - r.left, r.bottom - r.top,
                IsWindowVisible(child) ? 1 : 0, IsWindowEnabled(child) ? 1 : 0, child == listing->focus ? 1 : 0,
                progress.c_str(), Line(TextOf(child)).c_str());
    if (lstrcmpiW(name, L"ListBox") == 0) {
        const LRESULT count = SendMessageW(child, LB_GETCOUNT, 0, 0);
        const LRESULT selected = SendMessageW(child, LB_GETCURSEL, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring row(static_cast<std::size_t>(SendMessageW(child, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
            row.resize(static_cast<std::size_t>(SendMessageW(child, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()))));
            std::printf("row index=%ld selected=%d text=%s\n", static_cast<long>(i), i == selected ? 1 : 0,
                        Line(row).c_str());
        }
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kx-window-list CAPTION | --all\n");
        return 2;
    }
    if (std::wstring(argv[1]) == L"--all") {
        EnumWindows(PrintTop, 0);
        return 0;
    }
    Search search{argv[1]};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    HWND top = search.found;
    RECT client, frame;
    GetClientRect(top, &client);
    GetWindowRect(top, &frame);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &gui);
    std::printf("window x=%ld y=%ld width=%ld height=%ld frame=%ld,%ld,%ld,%ld enabled=%d active=%d\n", origin.x,
                origin.y, client.right, client.bottom, frame.left, frame.top, frame.right - frame.left,
                frame.bottom - frame.top, IsWindowEnabled(top) ? 1 : 0, gui.hwndActive == top ? 1 : 0);
    Listing listing{top, gui.hwndFocus};
    EnumChildWindows(top, PrintChild, reinterpret_cast<LPARAM>(&listing));
    return 0;
}
