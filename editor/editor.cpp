// The stand-in editor that the demo payload installs as Kodrix.exe: a window titled with
// the product's name and the file it was given, showing the file's text. When the
// environment names a report file (KODRIX_EDITOR_REPORT), it writes there how it was
// started, for the tests that open files and shortcuts through the shell, and ends.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t kProduct[] = L"Kodrix";
constexpr wchar_t kReportVariable[] = L"KODRIX_EDITOR_REPORT";
// Larger files show only their first 1 MiB, since FileText reads once into a buffer of this size.
constexpr DWORD kLargestShown = 1 << 20;  // bytes of a file shown in the window

std::string Utf8(const std::wstring& text) {
    // Empty text returns at once and skips both conversion calls. Otherwise the first call
    // measures the output and the second fills it.
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Variable(const wchar_t* name) {
    wchar_t buffer[32768];
    // A result of 0 (unset or empty) or one of at least 32768 (value too long, n is then the size
    // needed) gives an empty string, which wWinMain treats as no report.
    const DWORD n = GetEnvironmentVariableW(name, buffer, 32768);
    return n == 0 || n >= 32768 ? std::wstring() : std::wstring(buffer, n);
}

std::vector<std::wstring> Arguments() {
    int count = 0;
    std::vector<std::wstring> args;
    // Element 0 is the program itself, so a file given to the editor is element 1. If splitting
    // fails the vector stays empty.
    if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        args.assign(argv, argv + count);
        LocalFree(argv);
    }
    return args;
}

// The report, UTF-8, one item a line: "cmdline=", "cwd=", then "arg1=", "arg2=", ...
bool Report(const std::wstring& file, const std::vector<std::wstring>& args) {
    wchar_t folder[MAX_PATH + 1] = L"";
    GetCurrentDirectoryW(MAX_PATH + 1, folder);
    // The command line is recorded as it came, quotes included, so a test can see how the shell
    // quoted the file.
    std::string text = "cmdline=" + Utf8(GetCommandLineW()) + "\r\ncwd=" + Utf8(folder) + "\r\n";
    // Starts at 1 to skip the program's name; a run given one file writes a single arg1= line.
    for (std::size_t i = 1; i < args.size(); ++i) text += "arg" + std::to_string(i) + "=" + Utf8(args[i]) + "\r\n";
    // CREATE_ALWAYS replaces any earlier report, and no sharing is allowed while it is written.
    const HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Success needs every byte written, not only a call that did not fail.
    const bool good = WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(out);
    return good;
}

// The file's bytes as text of the system's code page, CR LF line ends kept.
std::wstring FileText(const std::wstring& file) {
    const HANDLE in = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return {};
    std::string bytes(kLargestShown, '\0');
    DWORD got = 0;
    // A failed read leaves got at 0, which gives an empty text below.
    ReadFile(in, bytes.data(), kLargestShown, &got, nullptr);
    CloseHandle(in);
    bytes.resize(got);
    if (bytes.empty()) return {};
    // Decodes with the system's ANSI code page, in the same two passes as Utf8.
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // The read-only edit is the window's only child and is stretched over the whole client
        // area. WM_SIZE arriving during window creation finds no child yet and does nothing.
        if (HWND edit = GetWindow(window, GW_CHILD)) MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int ShowWindowFor(HINSTANCE instance, const std::wstring& file, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"KodrixEditor";
    // If registration fails the program exits with 1 before any window exists.
    if (!RegisterClassW(&windowClass)) return 1;
    const std::wstring title = file.empty() ? std::wstring(kProduct) : std::wstring(kProduct) + L" - " + file;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 720, 520, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    // Created with zero size; the WM_SIZE that follows showing the window gives it the client
    // area.
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                    ES_AUTOHSCROLL | ES_READONLY,
                                0, 0, 0, 0, window, nullptr, instance, nullptr);
    // The text is set only when the edit exists and a file was named. An unreadable file shows
    // empty.
    if (edit && !file.empty()) SetWindowTextW(edit, FileText(file).c_str());
    ShowWindow(window, show);
    MSG message;
    // GetMessageW answers 0 for the WM_QUIT posted on WM_DESTROY and -1 on error; both end the
    // loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    const std::vector<std::wstring> args = Arguments();
    const std::wstring file = args.size() > 1 ? args[1] : std::wstring();
    // A set report variable means no window at all: exit code 0 when the report was written, 1
    // otherwise.
    if (const std::wstring report = Variable(kReportVariable); !report.empty()) return Report(report, args) ? 0 : 1;
    return ShowWindowFor(instance, file, show);
}
