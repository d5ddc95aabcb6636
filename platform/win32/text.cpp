/*
 * Converts text between Windows-1250, UTF-8 and the UTF-16 wide strings that Windows functions
 * take. The Windows-1250 routines reuse the codec's char16_t functions by viewing wchar_t data as
 * char16_t, with no copy made, because wchar_t is UTF-16 on Windows. UTF-8 is coded and decoded by
 * hand here. FoldWide gives the form used wherever names are compared without case.
 */
#include "platform/win32/text.h"

#include <cstdint>

#include "platform/textcodec.h"
#include <windows.h>

namespace plat::win32 {

namespace {

// A reinterpreting view, not a copy: it is only valid while the wide text lives.
std::u16string_view AsUtf16(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring AsWide(std::u16string_view text) {
    return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

}  // namespace

// The code page's one table lives in the codec; wchar_t is UTF-16 on Windows.
std::wstring WideFromCp1250(std::string_view text) { return AsWide(Cp1250ToUtf16(text)); }

// A round trip shows whether the conversion was exact: a character replaced by "?" no longer comes
// back as itself. A genuine "?" in the input round-trips unchanged.
std::optional<std::string> Cp1250FromWide(std::wstring_view text) {
    std::string bytes = Utf16ToCp1250(AsUtf16(text));
    if (Cp1250ToUtf16(bytes) != AsUtf16(text)) return std::nullopt;  // a "?" stood in
    return bytes;
}

// A surrogate pair is one character: one "?", as Windows answers.
std::string Cp1250FromWideLossy(std::wstring_view text) {
    // A surrogate pair is first replaced by the single unit U+FFFD, so the codec gives one
    // replacement for it instead of two. A lone surrogate passes through as one unit.
    std::u16string units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] < 0xE000;
        units += pair ? u'\uFFFD' : static_cast<char16_t>(text[i]);
        if (pair) ++i;
    }
    return Utf16ToCp1250(units);
}

std::wstring WideFromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A
        // continuation byte, or a lead of 0xF8 or above, gives 0, meaning invalid.
        const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        std::uint32_t code = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool good = n != 0 && i + n <= text.size();
        for (std::size_t k = 1; good && k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            good = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        // Overlong forms are rejected by minimum value: C0 80 decodes to 0, below 0x80 for two
        // bytes. Surrogate code points and values above U+10FFFF fail too.
        static constexpr std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        good = good && code >= kLeast[n] && code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000);
        // A bad sequence costs one U+FFFD and one byte only, and the next byte is tried as a new
        // lead. E2 82 41 gives U+FFFD, U+FFFD, "A".
        if (!good) {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        // For example U+1F600: minus 0x10000 is 0xF600, so the high unit is D800+3D = D83D and the
        // low unit is DC00+200 = DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
        i += n;
    }
    return out;
}

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = static_cast<std::uint16_t>(text[i]);
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() &&
            static_cast<std::uint16_t>(text[i + 1]) >= 0xDC00 && static_cast<std::uint16_t>(text[i + 1]) < 0xE000) {
            // The ++i consumes the low surrogate, so the loop goes on after the pair.
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<std::uint16_t>(text[++i]) - 0xDC00);
        } else if (code >= 0xD800 && code < 0xE000) {
            out += '?';
            continue;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Uppercases in place with CharUpperBuffW; an empty string is returned without the call.
std::wstring FoldWide(std::wstring_view text) {
    std::wstring out(text);
    if (!out.empty()) CharUpperBuffW(out.data(), static_cast<DWORD>(out.size()));
    return out;
}

}  // namespace plat::win32

