// Windows-1250 text where it meets the host (file names, terminal output), via iconv.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

std::string Cp1250ToUtf8(std::string_view text);
// Nullopt when the text has a character that Windows-1250 cannot hold.
std::optional<std::string> Utf8ToCp1250(std::string_view text);
// As Utf8ToCp1250, with "?" for each character that the code page cannot hold (and for
// each malformed byte), as the ANSI file functions of Windows answer such names.
std::string Utf8ToCp1250Lossy(std::string_view text);

}  // namespace plat
