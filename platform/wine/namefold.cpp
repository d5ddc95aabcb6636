/*
 * Folds UTF-8 names to upper-case wide strings for case-insensitive comparison. Pure ASCII is
 * folded byte by byte; other names are decoded to code points and upper-cased with towupper_l
 * under a private UTF-8 locale, or ASCII-only when no such locale exists.
 */
#include "platform/wine/namefold.h"

#include <locale.h>
#include <wctype.h>

#include "platform/textcodec.h"

namespace plat {

namespace {

// A UTF-8 character-type locale of its own, independent of the global one.
locale_t Utf8Locale() {
    // Built once on the first call; the first locale the host knows wins, and a null result means
    // none was found.
    static const locale_t loc = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0))) return l;
        return static_cast<locale_t>(0);
    }();
    return loc;
}

}  // namespace

std::optional<std::wstring> FoldName(std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8) ascii &= static_cast<unsigned char>(c) < 0x80;
    if (ascii) {  // the common case, without a conversion
        std::wstring wide(utf8.size(), L'\0');
        for (std::size_t i = 0; i < utf8.size(); ++i)
            wide[i] = (utf8[i] >= 'a' && utf8[i] <= 'z') ? utf8[i] - 'a' + 'A' : utf8[i];
        return wide;
    }
    const auto codePoints = Utf8ToUtf32(utf8);
    if (!codePoints) return std::nullopt;
    std::wstring wide(codePoints->begin(), codePoints->end());
    const locale_t loc = Utf8Locale();
    for (wchar_t& c : wide)
        c = loc ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), loc))
                : (c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c);
    return wide;
}

}  // namespace plat
