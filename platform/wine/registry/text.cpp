/*
 * Converts between UTF-8 and the UTF-16 names and strings the registry keeps, and folds UTF-16
 * units to lower case for comparing, ordering and hashing names. FoldCase is the single folding
 * rule, so EqualNoCase, CompareNoCase and HashNoCase agree with each other: names equal under one
 * are equal under the others.
 */
#include "platform/wine/registry/text.h"

#include <algorithm>
#include <cstdint>

#include "platform/textcodec.h"

namespace plat::reg {
namespace {

// Code points above the BMP split into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
// 0xD83D and 0xDE00.
void AppendUtf16(std::u16string& out, std::uint32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = text[i];
        // C0, C1, F5 to FF and stray continuation bytes get no length and so fall through as
        // single Latin-1 units.
        const int extra = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
        std::uint32_t c = extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is invalid.
        bool valid = extra > 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char t = text[i + k];
            if ((t & 0xC0) != 0x80) valid = false;
            c = c << 6 | (t & 0x3F);
        }
        // Rejects overlong three- and four-byte forms, code points past 0x10FFFF and encoded
        // surrogates; overlong two-byte forms are already excluded by the C2 lower bound.
        if (valid && ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
                      (c >= 0xD800 && c < 0xE000)))
            valid = false;
        if (valid) {
            AppendUtf16(out, c);
            i += extra + 1;
        } else {
            // Only the lead byte is taken as Latin-1; the bytes after it are looked at again on
            // their own.
            out += static_cast<char16_t>(b);
            ++i;
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // Only a high surrogate followed by a low one is combined; a lone surrogate goes to
        // AppendUtf8 as its own value.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        plat::AppendUtf8(out, c);
    }
    return out;
}

char16_t FoldCase(char16_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    // Latin-1 capitals C0..DE fold by 32, except 0xD7, the multiplication sign.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 32);
    if (c == 0x178) return 0xFF;
    // Latin Extended-A: upper and lower case alternate, the upper one first (even code)
    // except in 0x139..0x148 and 0x179..0x17E, where the upper one is odd.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return char16_t(c | 1);
    // Here an odd code is upper case: 0x139 folds to 0x13A, and an even code is already lower.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? char16_t(c + 1) : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return char16_t(c + 32);  // Greek
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);                // Cyrillic
    // These Cyrillic capitals fold to 0x450..0x45F.
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
    return c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a[i]), y = FoldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When one name is a prefix of the other, the shorter sorts first.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::uint64_t HashNoCase(std::u16string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    // Folding each unit before it enters the hash gives the same hash to names that differ only in
    // case.
    for (char16_t c : name) hash = (hash ^ FoldCase(c)) * 0x100000001b3ull;
    hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdull;  // spread into the low bits
    return hash ^ (hash >> 33);
}

}  // namespace plat::reg
