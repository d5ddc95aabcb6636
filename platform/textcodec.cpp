#include "platform/textcodec.h"

#include <algorithm>
#include <iterator>

namespace plat {

namespace {

// Windows-1250, bytes 0x80..0xFF; the bytes below are ASCII. The five unassigned bytes map
// to the control character of the same number.
constexpr char16_t Cp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

char16_t FromCp1250(unsigned char b) { return b < 0x80 ? char16_t(b) : Cp1250High[b - 0x80]; }

// The byte for a character; nullopt when the code page has none.
std::optional<char> ToCp1250(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    const char16_t* hit = std::find(std::begin(Cp1250High), std::end(Cp1250High), c);
    if (hit == std::end(Cp1250High)) return std::nullopt;
    return static_cast<char>(0x80 + (hit - Cp1250High));
}


// The first UTF-8 sequence of a non-empty text. Length 0 when it is malformed: a stray
// continuation byte, a lead byte that no character starts with, a cut sequence, an
// overlong form, a surrogate or a value past U+10FFFF.
struct Utf8Sequence {
    char32_t c = 0;
    std::size_t length = 0;
};

Utf8Sequence FirstSequence(std::string_view text) {
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {};
        c = c << 6 | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return {};
    return {c, length};
}

// The bytes that one "?" stands for at a malformed sequence: the lead byte and the
// continuation bytes that follow it, as many as the lead byte announces.
std::size_t MalformedLength(std::string_view text) {
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    const std::size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t i = 1;
    while (i < announced && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Converts to the code page; a character that it cannot hold becomes replacement, or ends
// the conversion when replacement is 0.
std::optional<std::string> FromUtf8(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Sequence s = FirstSequence(text);
        const std::optional<char> b = s.length > 0 ? ToCp1250(s.c) : std::nullopt;
        if (b) {
            out += *b;
            text.remove_prefix(s.length);
            continue;
        }
        if (replacement == 0) return std::nullopt;
        out += replacement;
        text.remove_prefix(s.length > 0 ? s.length : MalformedLength(text));
    }
    return out;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u16string Cp1250ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (unsigned char b : text) out += FromCp1250(b);
    return out;
}

std::string Utf16ToCp1250(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out += ToCp1250(c).value_or('?');
    return out;
}

std::string Cp1250ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char b : text) AppendUtf8(out, FromCp1250(b));
    return out;
}

std::optional<std::string> Utf8ToCp1250(std::string_view text) { return FromUtf8(text, 0); }

std::string Utf8ToCp1250Lossy(std::string_view text) { return *FromUtf8(text, '?'); }

std::optional<std::u32string> Utf8ToUtf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Sequence s = FirstSequence(text);
        if (s.length == 0) return std::nullopt;
        out += s.c;
        text.remove_prefix(s.length);
    }
    return out;
}

}  // namespace plat
