// The text forms of the system-information component's figures.
#pragma once
#include <cstdint>
#include <string>

namespace components {

// "#,### KB": kilobytes rounded to a whole number, digits grouped by three with the
// separator, no leading zeros, so zero gives no digits at all (" KB").
std::string GroupedKilobytes(double bytes, const std::string& thousandsSeparator);

// "%d KB": kilobytes truncated toward zero, plain decimal.
std::string PlainKilobytes(std::uint64_t bytes);

// Folder rule: cut to 255 characters, a backslash added unless already there or the text
// is full, empty text becomes "\", ASCII letters in upper case.
std::string FolderText(const std::string& folder);

// 'A'..'Z' and 'a'..'z' give 1..26, anything else -1.
std::int32_t DriveNumberOf(char letter);

}  // namespace components
