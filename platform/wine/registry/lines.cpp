/*
 * Reads the line structure of a registry file: line ends, blank lines, value lines whose hex data
 * runs on over backslash-ended lines, and the times carried by key lines and #time lines.
 * ReadValueLines is called once the caller has taken a line from a LineReader; it parses the name,
 * then takes the following lines for as long as the joined data still wants one. The two time
 * readers turn decimal seconds or hex digits into 64-bit FILETIME ticks.
 */
#include "platform/wine/registry/lines.h"

#include <algorithm>

#include "platform/wine/registry/format.h"

namespace plat::reg {
namespace {

// FILETIME counts 100-nanosecond ticks, ten million of them to a second.
constexpr std::uint64_t kTicksPerSecond = 10000000;
// Ticks from the FILETIME epoch (1601) to the Unix epoch (1970), which key lines count their
// seconds from.
constexpr std::uint64_t kTicks1601To1970 = 116444736000000000ull;

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// A value line's name ("@" or a quoted name) and where its data starts after the "=".
bool ParseValueName(std::string_view content, std::u16string& name, std::size_t& dataPos) {
    // Position 1 is just past the "@" or past the opening quote, which is where UnescapeText
    // starts reading the name and moves pos on.
    std::size_t pos = 1;
    if (content.starts_with("@")) {
        name.clear();
    } else if (!content.starts_with("\"") || !UnescapeText(content, pos, '"', name)) {
        return false;
    }
    while (pos < content.size() && content[pos] == ' ') ++pos;
    // A name with no "=" after it (spaces aside) is no value line.
    if (pos == content.size() || content[pos] != '=') return false;
    ++pos;
    while (pos < content.size() && content[pos] == ' ') ++pos;
    dataPos = pos;
    return true;
}

}  // namespace

std::string_view Content(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

bool MayContinue(std::string_view content) { return TrimRight(content).ends_with('\\'); }

bool ReadValueLines(LineReader& lines, std::size_t lineStart, std::u16string& name, std::string& data,
                    std::string_view& raw) {
    const std::string_view content = Content(lines.Since(lineStart));
    std::size_t dataPos;
    if (!ParseValueName(content, name, dataPos)) return false;
    // Data keeps any trailing blanks and backslash here; the loop below strips them only when
    // another line follows.
    data.assign(content.substr(dataPos));
    // Long hex data goes on after a backslash on the following lines.
    while (WantsNextLine(data) && !lines.Done()) {
        // Drops the trailing blanks and the backslash: "hex:01,02,\" becomes "hex:01,02,", and a
        // next line "  03" joins as "hex:01,02,03".
        data.resize(TrimRight(data).size() - 1);
        data += TrimLeft(Content(lines.Next()));
    }
    // Covers the first line and every continuation line taken, each with its line end.
    raw = lines.Since(lineStart);
    return true;
}

bool WantsNextLine(std::string_view data) { return data.starts_with("hex") && MayContinue(data); }

std::uint64_t KeyLineFileTime(std::string_view rest) {
    std::uint64_t seconds = 0;
    for (char c : TrimLeft(rest)) {
        if (c < '0' || c > '9') break;
        seconds = seconds * 10 + static_cast<unsigned>(c - '0');
    }
    // No digits, or only zeros, give 0, meaning no time: " 5 ..." gives 116444736000000000 + 5 *
    // 10000000.
    return seconds ? kTicks1601To1970 + seconds * kTicksPerSecond : 0;
}

std::uint64_t TimeTagFileTime(std::string_view hex) {
    std::uint64_t value = 0;
    for (char c : Content(hex)) {
        // Setting bit 0x20 lowers 'A'..'F' to 'a'..'f'; digits are tested before this is used.
        const int lower = c | 0x20;
        const int digit = c >= '0' && c <= '9' ? c - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
        // Reading stops at the first character that is no hex digit, so "1d2\n" gives 0x1d2.
        if (digit < 0) break;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return value;
}

}  // namespace plat::reg
