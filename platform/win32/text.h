// Windows-1250 and UTF-8 text where it meets the wide (UTF-16) Windows functions. The
// conversion is our own table, so that it does not depend on the system's ANSI code
// page (a Polish name stays Polish on an English Windows).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat::win32 {

std::wstring WideFromCp1250(std::string_view text);
// Nullopt when a character has no place in Windows-1250.
std::optional<std::string> Cp1250FromWide(std::wstring_view text);
// As Cp1250FromWide, with "?" for each character that the code page cannot hold.
std::string Cp1250FromWideLossy(std::wstring_view text);

// UTF-8 <-> UTF-16; a malformed sequence becomes U+FFFD (an unpaired surrogate, "?").
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// Upper-case form of a name for comparisons that ignore case, as the file system folds.
std::wstring FoldWide(std::wstring_view text);

}  // namespace plat::win32
