#include "platform/textcodec.h"

#include "platform/iconv_converter.h"

namespace plat {

std::string Cp1250ToUtf8(std::string_view text) {
    thread_local IconvConverter converter("UTF-8", "CP1250");
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    while (!text.empty()) {
        std::size_t used = 0;
        if (converter.Convert(text, out, used) == IconvConverter::Status::Ok) break;
        // The five bytes that the code page leaves undefined (0x81, 0x83, 0x88, 0x90,
        // 0x98) pass through as the C1 controls of the same value, as Windows does.
        const unsigned char b = static_cast<unsigned char>(text[used]);
        out += static_cast<char>(0xC0 | (b >> 6));
        out += static_cast<char>(0x80 | (b & 0x3F));
        text.remove_prefix(used + 1);
    }
    return out;
}

namespace {

// The byte of an undefined code-page position written as its C1 control (U+0081 ...),
// the way Cp1250ToUtf8 passes it; 0 for anything else.
unsigned char UndefinedByteAt(std::string_view text) {
    if (text.size() < 2 || static_cast<unsigned char>(text[0]) != 0xC2) return 0;
    const unsigned char b = static_cast<unsigned char>(text[1]);
    return (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98) ? b : 0;
}

std::size_t Utf8SequenceLength(std::string_view text) {
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t i = 1;
    while (i < n && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Converts to the code page; an unconvertible character becomes replacement, or stops
// the conversion when replacement is 0.
std::optional<std::string> FromUtf8(std::string_view text, char replacement) {
    thread_local IconvConverter converter("CP1250", "UTF-8");
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t used = 0;
        if (converter.Convert(text, out, used) == IconvConverter::Status::Ok) break;
        text.remove_prefix(used);
        if (const unsigned char b = UndefinedByteAt(text)) {
            out += static_cast<char>(b);
            text.remove_prefix(2);
            continue;
        }
        if (replacement == 0) return std::nullopt;
        out += replacement;
        text.remove_prefix(Utf8SequenceLength(text));
    }
    return out;
}

}  // namespace

std::optional<std::string> Utf8ToCp1250(std::string_view text) {
    return FromUtf8(text, 0);
}

std::string Utf8ToCp1250Lossy(std::string_view text) {
    return *FromUtf8(text, '?');
}

}  // namespace plat
