#include "platform/command_line.h"

#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include "platform/winpath.h"
#include <windows.h>

#include <shellapi.h>

namespace plat {

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    if (!words) return args;
    for (int i = 1; i < count; ++i) args.push_back(win32::Utf8FromWide(words[i]));
    ::LocalFree(words);
    return args;
}

// The program's name ends as the C runtime ends it: at the closing quote of a quoted
// name, else at the first space or tab.
std::optional<std::string> RawArguments() {
    std::wstring_view line = ::GetCommandLineW();
    std::size_t i = 0;
    if (!line.empty() && line[0] == L'"') {
        const std::size_t close = line.find(L'"', 1);
        i = close == std::wstring_view::npos ? line.size() : close + 1;
    }
    while (i < line.size() && line[i] != L' ' && line[i] != L'\t') ++i;
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    return win32::Utf8FromWide(line.substr(i));
}

std::optional<std::string> ProgramPath() {
    const std::wstring path = win32::ProgramFileWide();
    if (path.empty()) return std::nullopt;
    return FromHostPath(win32::Utf8FromWide(path));
}

namespace win32 {

// The long form of the name, as the program may have been started by its short one.
std::wstring ProgramFileWide() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    if (const DWORD n = ::GetLongPathNameW(path.c_str(), nullptr, 0); n > 0) {
        std::wstring longPath(n, L'\0');
        const DWORD written = ::GetLongPathNameW(path.c_str(), longPath.data(), n);
        if (written > 0 && written < n) path = longPath.substr(0, written);
    }
    return path;
}

}  // namespace win32

}  // namespace plat
