/*
 * Converts registry values to and from Wine's text lines. ParseData picks the data form by its
 * prefix and yields a type and raw bytes, while FormatValue goes the other way, choosing quoted,
 * dword or wrapped hex form. Both rely on EscapeText and UnescapeText for strings, whose UTF-16
 * units sit little-endian in the data. The time helpers turn the clock into FILETIME ticks and
 * render them for key lines and #time lines.
 */
#include "platform/wine/registry/format.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/registry.h"
#include "platform/wine/registry/text.h"

namespace plat::reg {
namespace {

// C-style escapes of the control characters; '.' marks those written in octal.
constexpr char kControlEscapes[33] = ".......abtnvfr.............e....";

constexpr std::uint64_t kTicksPerSecond = 10000000;
// The FILETIME epoch (1601) lies this many 100 ns ticks before the Unix epoch (1970).
constexpr std::uint64_t kTicks1601To1970 = 116444736000000000ull;

// Wraps hex data once a line passes this many characters.
constexpr int kHexLineWidth = 76;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsOctal(char16_t c) { return c >= '0' && c <= '7'; }
// Only meaningful for a character already checked by IsHex; OR-ing 0x20 folds 'A'..'F' to lower
// case, so 'C' (0x43) becomes 'c' and yields 12.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool ParseHexNumber(std::string_view s, std::uint32_t& value) {
    // At most eight digits, so the value fits 32 bits: "2a" gives 42, while "" and "123456789"
    // fail.
    if (s.empty() || s.size() > 8) return false;
    value = 0;
    for (char c : s) {
        if (!IsHex(c)) return false;
        value = value << 4 | HexValue(c);
    }
    return true;
}

// Comma-separated hex bytes; spaces allowed around them.
bool ParseHexBytes(std::string_view s, std::string& data) {
    data.clear();
    std::size_t i = 0;
    auto skipSpace = [&] { while (i < s.size() && IsSpace(s[i])) ++i; };
    skipSpace();
    // Empty or blank input is a valid empty byte list.
    if (i == s.size()) return true;
    for (;;) {
        skipSpace();
        if (i < s.size() && IsHex(s[i])) {
            int byte = HexValue(s[i++]);
            // A byte takes one or two digits: "1" gives 0x01 and "1f" gives 0x1f; a third digit
            // then fails the comma check.
            if (i < s.size() && IsHex(s[i])) byte = byte << 4 | HexValue(s[i++]);
            data += static_cast<char>(byte);
        } else {
            return false;
        }
        skipSpace();
        if (i == s.size()) return true;
        if (s[i++] != ',') return false;
        skipSpace();
        if (i == s.size()) return true;  // a trailing comma
    }
}

// Requires the opening quote at s[0]; anything but trailing space after the closing quote rejects
// the value.
bool ParseQuoted(std::string_view s, std::string& data) {
    if (s.empty() || s[0] != '"') return false;
    std::size_t pos = 1;
    std::u16string text;
    if (!UnescapeText(s, pos, '"', text)) return false;
    if (!TrimRight(s.substr(pos)).empty()) return false;
    data = StringData(text);
    return true;
}

// Text data must be whole UTF-16 units ending in a zero unit: "A\0\0\0" qualifies, while "A\0" and
// odd lengths do not and go out as hex.
bool IsTerminatedText(std::string_view data) {
    return data.size() >= 2 && data.size() % 2 == 0 && data[data.size() - 1] == 0 &&
           data[data.size() - 2] == 0;
}

// Little-endian pairs: bytes 0x41,0x00 give u'A'; an odd last byte is dropped.
std::u16string DataUnits(std::string_view data) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                       static_cast<unsigned char>(data[i + 1]) << 8);
    return units;
}

}  // namespace

std::string EscapeText(std::u16string_view s, const char specials[2]) {
    std::string out;
    char buffer[16];
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        const bool more = i + 1 < s.size();
        if (c > 127) {
            // Four digits when a hex digit follows, so that it is not read as part of it.
            const bool hexNext = more && s[i + 1] < 128 && IsHex(static_cast<char>(s[i + 1]));
            // For U+00E9 followed by 'a' this gives "\x00e9a", but followed by 'z' it gives
            // "\xe9z", since UnescapeText reads up to four hex digits.
            std::snprintf(buffer, sizeof buffer, hexNext ? "\\x%04x" : "\\x%x", unsigned(c));
            out += buffer;
        } else if (c < 32) {
            // The table is indexed by the code itself: 9 gives "\t". Codes marked '.' go out in
            // octal, padded to three digits before an octal digit, so 1 then '5' gives "\0015".
            if (kControlEscapes[c] != '.') {
                out += '\\';
                out += kControlEscapes[c];
            } else {
                std::snprintf(buffer, sizeof buffer, more && IsOctal(s[i + 1]) ? "\\%03o" : "\\%o",
                              unsigned(c));
                out += buffer;
            }
        } else {
            // The backslash is always escaped so that UnescapeText takes the next character
            // literally; FormatValue passes the quote twice, as names and strings have one
            // special.
            if (c == '\\' || c == specials[0] || c == specials[1]) out += '\\';
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool UnescapeText(std::string_view line, std::size_t& pos, char end, std::u16string& out) {
    out.clear();
    std::size_t i = pos;
    while (i < line.size() && line[i] != end) {
        const unsigned char b = line[i];
        if (b == '\\') {
            // A backslash at the line end leaves no escape to read, so the text is rejected.
            if (++i == line.size()) return false;
            const char e = line[i];
            const char* control = std::strchr("abtnvfre", e);
            // e != 0 is needed because strchr also matches the string's terminating zero.
            if (e != 0 && control) {
                const char codes[] = {'\a', '\b', '\t', '\n', '\v', '\f', '\r', 0x1B};
                out += static_cast<char16_t>(codes[control - "abtnvfre"]);
                ++i;
            } else if (e == 'x') {
                ++i;
                if (i == line.size() || !IsHex(line[i])) {
                    // "\x" without a hex digit stands for a plain 'x'; i has already moved past
                    // it.
                    out += u'x';
                    continue;
                }
                unsigned value = 0;
                // At most four hex digits, which is one UTF-16 unit.
                for (int k = 0; k < 4 && i < line.size() && IsHex(line[i]); ++k) value = value << 4 | HexValue(line[i++]);
                out += static_cast<char16_t>(value);
            } else if (e >= '0' && e <= '7') {
                unsigned value = 0;
                // Up to three octal digits, so "\0015" gives 1 and then '5'.
                for (int k = 0; k < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++k)
                    value = value << 3 | (line[i++] - '0');
                out += static_cast<char16_t>(value);
            } else {
                // Any other escaped character stands for itself: "\\" gives a backslash and "\"" a
                // quote.
                out += static_cast<char16_t>(static_cast<unsigned char>(e));
                ++i;
            }
        } else if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
        } else {
            // Raw UTF-8 (hand-written files): take the whole sequence.
            std::size_t j = i + 1;
            while (j < line.size() && (static_cast<unsigned char>(line[j]) & 0xC0) == 0x80) ++j;
            out += Utf8ToUtf16(line.substr(i, j - i));
            i = j;
        }
    }
    // Reaching the line end means no unescaped end character was found.
    if (i == line.size()) return false;
    pos = i + 1;
    return true;
}

bool ParseData(std::string_view text, std::uint32_t& type, std::string& data) {
    // Only the right side is trimmed; text with a leading space matches no form and fails.
    text = TrimRight(text);
    if (text.starts_with("\"")) {
        type = ValueType::String;
        return ParseQuoted(text, data);
    }
    if (text.starts_with("dword:")) {
        std::uint32_t value;
        if (!ParseHexNumber(text.substr(6), value)) return false;
        type = ValueType::Number32;
        data.assign(4, '\0');
        // REG_DWORD data is stored little-endian: "dword:0000002a" gives the bytes 2a 00 00 00.
        for (int k = 0; k < 4; ++k) data[k] = static_cast<char>(value >> (8 * k));
        return true;
    }
    if (text.starts_with("hex:")) {
        type = ValueType::Binary;
        return ParseHexBytes(text.substr(4), data);
    }
    const bool hex = text.starts_with("hex(");
    if (hex || text.starts_with("str(")) {
        const std::size_t close = text.find("):");
        // The type sits in hex between the parentheses, so "hex(2):41,00,00,00" gives type 2; an
        // empty or non-hex type fails.
        if (close == std::string_view::npos || !ParseHexNumber(text.substr(4, close - 4), type)) return false;
        const std::string_view rest = text.substr(close + 2);
        return hex ? ParseHexBytes(rest, data) : ParseQuoted(rest, data);
    }
    if (text.starts_with("str:")) {
        type = ValueType::String;
        return ParseQuoted(text.substr(4), data);
    }
    return false;
}

std::string FormatValue(std::u16string_view name, std::uint32_t type, std::string_view data) {
    // An empty name is the key's default value, written "@=".
    std::string line = name.empty() ? "@=" : "\"" + EscapeText(name, "\"\"") + "\"=";
    const bool text = type == ValueType::String || type == ValueType::ExpandableString || type == ValueType::StringList;
    // Only string types with well-formed terminated data are written as quoted text; anything else
    // goes out as hex, so its bytes come back unchanged.
    if (text && IsTerminatedText(data)) {
        if (type != ValueType::String) {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "str(%x):", unsigned(type));
            line += prefix;
        }
        // The terminating zero is not written.
        return line + "\"" + EscapeText(DataUnits(data.substr(0, data.size() - 2)), "\"\"") + "\"\n";
    }
    // A dword of any size but four falls through to the hex(4): form.
    if (type == ValueType::Number32 && data.size() == 4) {
        std::uint32_t value = 0;
        for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(data[k]);
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "dword:%08x\n", unsigned(value));
        return line + buffer;
    }
    char buffer[24];
    if (type == ValueType::Binary)
        line += "hex:";
    else {
        std::snprintf(buffer, sizeof buffer, "hex(%x):", unsigned(type));
        line += buffer;
    }
    // count tracks the line width: each byte adds two and each comma one. Once it passes 76 the
    // line breaks after the comma with "\\\n  " and restarts at the two-space indent; the last
    // byte has no comma, so no break follows it.
    int count = static_cast<int>(line.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned char>(data[i]));
        line += buffer;
        count += 2;
        if (i + 1 < data.size()) {
            line += ',';
            if (++count > kHexLineWidth) {
                line += "\\\n  ";
                count = 2;
            }
        }
    }
    return line + "\n";
}

std::uint64_t FileTimeNow() {
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds divided by 100 give ticks since 1970; adding the epoch offset moves them to
    // 1601.
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100;
    return kTicks1601To1970 + static_cast<std::uint64_t>(ticks);
}

std::string KeyLineTime(std::uint64_t fileTime) {
    // Times before 1970 give 0 seconds, and the cast keeps the low 32 bits: kTicks1601To1970 plus
    // 1700000000 seconds of ticks gives " 1700000000".
    const std::uint64_t seconds = fileTime > kTicks1601To1970 ? (fileTime - kTicks1601To1970) / kTicksPerSecond : 0;
    return " " + std::to_string(static_cast<std::uint32_t>(seconds));
}

std::string TimeLine(std::uint64_t fileTime) {
    char buffer[40];
    // Written in two 32-bit halves, the high one unpadded and the low one padded to eight digits,
    // so a high half of 1 and a low half of 5 print "#time=100000005".
    std::snprintf(buffer, sizeof buffer, "#time=%x%08x\n", unsigned(fileTime >> 32), unsigned(fileTime & 0xFFFFFFFFu));
    return buffer;
}

}  // namespace plat::reg
