/*
 * Converts registry values between stored bytes and the reg command's text forms: type names,
 * query lines, data parsed for ADD, .reg export text and the UTF-16LE bytes of the exported file.
 * Numbers are kept little-endian, and strings as UTF-16LE units with a zero terminator. QueryLine
 * and ExportKey read values, DataFromText makes data for a new value, and RegFileBytes encodes the
 * finished export text.
 */
#include "regtext.h"

#include <cstdio>
#include <cerrno>
#include <cstdlib>

#include "platform/registry.h"
#include "platform/wine/registry/text.h"

namespace kxreg {
namespace {

constexpr const char* kTypeNames[] = {
    "REG_NONE",          "REG_SZ",          "REG_EXPAND_SZ",         "REG_BINARY",
    "REG_DWORD",         "REG_DWORD_BIG_ENDIAN", "REG_LINK",         "REG_MULTI_SZ",
    "REG_RESOURCE_LIST", "REG_FULL_RESOURCE_DESCRIPTOR", "REG_RESOURCE_REQUIREMENTS_LIST", "REG_QWORD",
};
// The index of "REG_QWORD" in kTypeNames, which is indexed by type number.
constexpr std::uint32_t kQword = 11;

// Exported hex data wraps after this column, as in the registry files.
constexpr int kExportLineWidth = 76;

// The last byte is read first and shifted up, so data[0] ends lowest: bytes 01 02 give 0x0201.
std::uint64_t LittleEndian(const std::string& data) {
    std::uint64_t v = 0;
    for (std::size_t k = data.size(); k-- > 0;) v = v << 8 | static_cast<unsigned char>(data[k]);
    return v;
}

std::string UpperHex(const std::string& data) {
    std::string out;
    char buffer[4];
    for (unsigned char b : data) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        out += buffer;
    }
    return out;
}

// True for data ending in a UTF-16 zero unit: an even length of at least 2 with the last two bytes
// zero.
bool IsTerminatedText(const std::string& data) {
    return data.size() >= 2 && data.size() % 2 == 0 && data[data.size() - 1] == 0 && data[data.size() - 2] == 0;
}

// The UTF-16 units of data, terminating zero included.
std::u16string Units(const std::string& data) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(data[i]) | static_cast<unsigned char>(data[i + 1]) << 8);
    return units;
}

// Works on the UTF-8 bytes; a backslash or quote byte never occurs inside a multibyte UTF-8
// sequence, so only real backslashes and quotes get a backslash before them.
std::string RegEscape(const std::u16string& text) {
    std::string out;
    for (char c : plat::reg::Utf16ToUtf8(text)) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

std::string ShownData(const plat::reg::Value& value) {
    switch (value.type) {
    case plat::ValueType::String:
    case plat::ValueType::ExpandableString:
        return plat::reg::Utf16ToUtf8(plat::reg::DataString(value.data));
    case plat::ValueType::Number32:
    case kQword:
        // A DWORD or QWORD of the wrong size is shown as raw uppercase hex bytes instead of 0x
        // hex.
        if (value.data.size() == (value.type == kQword ? 8u : 4u)) {
            char buffer[24];
            std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(LittleEndian(value.data)));
            return buffer;
        }
        return UpperHex(value.data);
    case plat::ValueType::StringList: {
        // Trailing zero units are dropped and each inner zero shows as \0; units a,0,b,0,0 show as
        // a\0b.
        std::u16string units = Units(value.data);
        while (!units.empty() && units.back() == 0) units.pop_back();
        std::string out;
        for (char16_t c : units) out += c == 0 ? std::string("\\0") : plat::reg::Utf16ToUtf8(std::u16string(1, c));
        return out;
    }
    default:
        return UpperHex(value.data);
    }
}

}  // namespace

// Types past the table show as REG_0x and their hex number, e.g. 32 as REG_0x20.
std::string TypeName(std::uint32_t type) {
    if (type < std::size(kTypeNames)) return kTypeNames[type];
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "REG_0x%x", unsigned(type));
    return buffer;
}

// Only these seven types are accepted, compared ignoring case; names such as REG_LINK are refused.
bool ParseTypeName(const std::string& name, std::uint32_t& type) {
    for (std::uint32_t t : {plat::ValueType::None, plat::ValueType::String, plat::ValueType::ExpandableString, plat::ValueType::Binary, plat::ValueType::Number32,
                            plat::ValueType::StringList, kQword}) {
        const std::string candidate = kTypeNames[t];
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size(); ++i)
            if ((name[i] | 0x20) != (candidate[i] | 0x20)) same = false;
        if (same) {
            type = t;
            return true;
        }
    }
    return false;
}

std::string QueryLine(const plat::reg::Value& value) {
    const std::string name = value.name.empty() ? "(Default)" : plat::reg::Utf16ToUtf8(value.name);
    // Laid out as four spaces, the name, four spaces, the type, four spaces and the data, with
    // (Default) for the empty name.
    return "    " + name + "    " + TypeName(value.type) + "    " + ShownData(value) + "\n";
}

bool DataFromText(std::uint32_t type, const std::string& text, const std::string& separator, std::string& data) {
    switch (type) {
    case plat::ValueType::String:
    case plat::ValueType::ExpandableString:
        data = plat::reg::StringData(plat::reg::Utf8ToUtf16(text));
        return true;
    case plat::ValueType::StringList: {
        // With separator \0, "a\0b" gives a at 0..1, start moves to 3, then b up to the end, so
        // all is a,0,b,0; empty text adds no string at all.
        std::u16string all;
        std::size_t start = 0;
        while (start <= text.size() && !text.empty()) {
            std::size_t end = text.find(separator, start);
            if (end == std::string::npos) end = text.size();
            if (end == start && end != text.size()) return false;  // an empty string inside the list
            all += plat::reg::Utf8ToUtf16(text.substr(start, end - start));
            all += u'\0';
            start = end + separator.size();
        }
        data = plat::reg::StringData(all);
        return true;
    }
    case plat::ValueType::Number32:
    case kQword: {
        const std::string digits = text.empty() ? "0" : text;
        char* end = nullptr;
        errno = 0;
        const unsigned long long v = std::strtoull(digits.c_str(), &end, 0);
        // Base 0 takes decimal, 0x hex or leading-zero octal; trailing characters, overflow, a
        // leading minus and DWORDs above 0xFFFFFFFF are refused, and empty text means 0.
        if (*end || errno || digits[0] == '-' || (type == plat::ValueType::Number32 && v > 0xFFFFFFFFull)) return false;
        data.clear();
        // Bytes are stored low first: 0x1234 as a DWORD becomes 34 12 00 00.
        for (std::size_t k = 0; k < (type == kQword ? 8u : 4u); ++k) data += static_cast<char>(v >> (8 * k));
        return true;
    }
    default: {  // binary: hex digits, two per byte
        // Each byte is two hex digits, "0aFF" giving 0a ff; a sign or space is refused because
        // strtol would accept it.
        if (text.size() % 2) return false;
        data.clear();
        for (std::size_t i = 0; i < text.size(); i += 2) {
            char* end = nullptr;
            const std::string pair = text.substr(i, 2);
            const long b = std::strtol(pair.c_str(), &end, 16);
            if (*end || pair[0] == '-' || pair[0] == '+' || pair[0] == ' ') return false;
            data += static_cast<char>(b);
        }
        return true;
    }
    }
}

// Each key prints as its bracketed name, one line per value and a closing blank line. Terminated
// REG_SZ data prints as a quoted escaped string, a four-byte DWORD as dword:, and everything else
// as comma-separated hex after hex: or hex(type):.
std::string ExportKey(const std::string& displayName, const plat::reg::Key& key) {
    std::string out = "[" + displayName + "]\r\n";
    for (const auto& v : key.Values()) {
        std::string line = v->name.empty() ? "@=" : "\"" + RegEscape(v->name) + "\"=";
        if (v->type == plat::ValueType::String && IsTerminatedText(v->data)) {
            line += "\"" + RegEscape(plat::reg::DataString(v->data)) + "\"";
        } else if (v->type == plat::ValueType::Number32 && v->data.size() == 4) {
            char buffer[24];
            std::snprintf(buffer, sizeof buffer, "dword:%08x", unsigned(LittleEndian(v->data)));
            line += buffer;
        } else {
            char buffer[24];
            if (v->type == plat::ValueType::Binary)
                line += "hex:";
            else {
                std::snprintf(buffer, sizeof buffer, "hex(%x):", unsigned(v->type));
                line += buffer;
            }
            // count tracks the column; once a comma passes column 76 the line continues after a
            // backslash, CRLF and a two-space indent, counted as column 2.
            int count = static_cast<int>(line.size());
            for (std::size_t i = 0; i < v->data.size(); ++i) {
                std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned char>(v->data[i]));
                line += buffer;
                count += 2;
                if (i + 1 < v->data.size()) {
                    line += ',';
                    if (++count > kExportLineWidth) {
                        line += "\\\r\n  ";
                        count = 2;
                    }
                }
            }
        }
        out += line + "\r\n";
    }
    return out + "\r\n";
}

// The FF FE byte order mark, then each UTF-16 unit low byte first.
std::string RegFileBytes(const std::string& utf8) {
    std::string bytes = "\xff\xfe";
    for (char16_t c : plat::reg::Utf8ToUtf16(utf8)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

}  // namespace kxreg
