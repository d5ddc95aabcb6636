#include "platform/command_line.h"

#include "platform/win32/text.h"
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

}  // namespace plat
