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
