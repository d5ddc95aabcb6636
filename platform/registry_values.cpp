/*
 * Converts value data between the bytes the registry stores and the program's text and numbers:
 * Windows-1250 text goes through UTF-16 to little-endian bytes with a closing zero and back,
 * 32-bit numbers to four little-endian bytes, and registry type numbers to TRegDataType.
 */
#include "platform/registry_values.h"

#include "platform/textcodec.h"

namespace plat {
namespace regvalue {

std::string Utf16Data(std::u16string_view text) {
    std::string data;
    data.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        data += static_cast<char>(c & 0xFF);
        data += static_cast<char>(c >> 8);
    }
    data.append(2, '\0');
    return data;
}

std::u16string Utf16Of(std::string_view data) {
    std::u16string text;
    // An odd last byte is ignored, and reading stops at the first zero unit, so bytes 41 00 00 00
    // 42 00 give "A".
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto c = static_cast<char16_t>(static_cast<unsigned char>(data[i]) | static_cast<unsigned char>(data[i + 1]) << 8);
        if (c == 0) break;
        text += c;
    }
    return text;
}

std::string StringData(std::string_view cp1250) { return Utf16Data(Cp1250ToUtf16(cp1250)); }

std::string TextOf(std::string_view data) { return Utf16ToCp1250(Utf16Of(data)); }

std::string Number32Data(std::int32_t value) {
    std::string data(4, '\0');
    for (int k = 0; k < 4; ++k) data[k] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * k));
    return data;
}

std::int32_t Number32Of(std::string_view data) {
    std::uint32_t value = 0;
    // Walks from the last byte down, so bytes 01 02 give 0x0201 and missing high bytes stay zero.
    for (std::size_t k = data.size(); k-- > 0;) value = value << 8 | static_cast<unsigned char>(data[k]);
    return static_cast<std::int32_t>(value);
}

TRegDataType DataTypeOf(std::uint32_t type) {
    switch (type) {
    case ValueType::String: return rdString;
    case ValueType::ExpandableString: return rdExpandString;
    case ValueType::Number32: return rdInteger;
    case ValueType::Binary: return rdBinary;
    default: return rdUnknown;
    }
}

std::string Message(const char* format, const std::string& name) {
    std::string text = format;
    // Only the first "%s" is replaced.
    text.replace(text.find("%s"), 2, name);
    return text;
}

}  // namespace regvalue

}  // namespace plat
