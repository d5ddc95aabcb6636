// Windows-1250 text and its Unicode forms: UTF-16 where the registry and shell-link files
// keep text, UTF-8 where it meets the host (file names, terminal output). One table holds
// the code page; the five bytes that it leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98)
// stand for the C1 controls of the same value, as Windows converts them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

std::u16string Cp1250ToUtf16(std::string_view text);
// Each UTF-16 unit that Windows-1250 cannot hold becomes "?", as the system's conversion
// does.
std::string Utf16ToCp1250(std::u16string_view text);

std::string Cp1250ToUtf8(std::string_view text);
// Nullopt when the text is not well-formed UTF-8 or has a character that Windows-1250
// cannot hold.
std::optional<std::string> Utf8ToCp1250(std::string_view text);
// As Utf8ToCp1250, with "?" for each character that the code page cannot hold (and for
// each malformed sequence), as the ANSI file functions of Windows answer such names.
std::string Utf8ToCp1250Lossy(std::string_view text);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t c);

// The code points of well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); nullopt otherwise.
std::optional<std::u32string> Utf8ToUtf32(std::string_view text);

}  // namespace plat
