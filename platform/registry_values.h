// Value data as the registry stores it, and the registry's error texts: what both
// backends' TRegistry share (platform/registry_values.cpp also holds the members that
// need nothing but the backend's raw reads and writes).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace plat::regvalue {

// Text data: UTF-16LE with its terminating zero, and back (up to the first zero; data
// written without one ends at its end).
std::string Utf16Data(std::u16string_view text);
std::u16string Utf16Of(std::string_view data);
// The same from and to Windows-1250 text.
std::string StringData(std::string_view cp1250);
// "?" for what the code page cannot hold.
std::string TextOf(std::string_view data);
// A 32-bit number: four bytes, little-endian; read back from at most four.
std::string Number32Data(std::int32_t value);
std::int32_t Number32Of(std::string_view data);

TRegDataType DataTypeOf(std::uint32_t type);

// format with its "%s" replaced by name: "Failed to set data for '%s'", ...
std::string Message(const char* format, const std::string& name);

}  // namespace plat::regvalue
