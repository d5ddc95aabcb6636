// Message boxes. Without a window toolkit the default handler writes the box to the
// standard error stream when the program has one (started from a console, a script or
// a test), and shows the system's own box otherwise.
#include "platform/dialogs.h"

#include "platform/win32/text.h"
#include <windows.h>

namespace plat {
namespace {

// True when text went to a console or a redirected standard error stream.
bool WriteToStandardError(const std::string& text, const std::string& caption) {
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE || ::GetFileType(err) == FILE_TYPE_UNKNOWN) return false;
    const std::wstring line = L"[" + win32::WideFromCp1250(caption) + L"] " + win32::WideFromCp1250(text) + L"\r\n";
    DWORD mode = 0, written = 0;
    if (::GetConsoleMode(err, &mode))
        return ::WriteConsoleW(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    const std::string utf8 = win32::Utf8FromWide(line);
    return ::WriteFile(err, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace

int DefaultMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // Nobody reads a box on the error stream: a question there is answered No.
    if (WriteToStandardError(text, caption)) return UnansweredBox(flags);
    return ::MessageBoxW(nullptr, win32::WideFromCp1250(text).c_str(), win32::WideFromCp1250(caption).c_str(),
                         flags | MB_SETFOREGROUND);
}

}  // namespace plat
