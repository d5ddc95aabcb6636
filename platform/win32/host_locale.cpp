/*
 * Reads the user's thousands separator as UTF-8; the count returned includes the ending zero, so 1
 * or less gives an empty string.
 */
#include "platform/host_locale.h"

#include "platform/win32/text.h"
#include <windows.h>

namespace plat {

std::string HostThousandsSeparator() {
    wchar_t separator[8] = {};
    const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
    if (n <= 1) return {};
    return win32::Utf8FromWide(std::wstring_view(separator, static_cast<std::size_t>(n - 1)));
}

}  // namespace plat
