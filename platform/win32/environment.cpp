// The process's own environment, which Windows built for the user.
#include "platform/environment.h"

#include "platform/win32/text.h"
#include <windows.h>

namespace plat {

std::optional<std::string> EnvironmentVariable(std::string_view name) {
    const std::wstring wideName = win32::WideFromCp1250(name);
    // The size that the value needs may change between the calls: ask until it fits.
    std::wstring value(64, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD n = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (n == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        if (n < value.size()) {
            value.resize(n);
            return win32::Cp1250FromWideLossy(value);
        }
        value.resize(n);
    }
}

}  // namespace plat
