// Text conversions of the registry: UTF-8 to and from the UTF-16 that the store keeps, and
// the case folding of key and value names. Windows-1250 converts in platform/textcodec.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry_values.h"

namespace plat::reg {

// Invalid UTF-8 bytes stand for themselves (Latin-1).
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Names compare without regard to case: each UTF-16 unit folded to lower case.
char16_t FoldCase(char16_t c);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
// Order of subkeys in a saved file: folded units, then length.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
// Equal for names that are equal without regard to case.
std::uint64_t HashNoCase(std::u16string_view name);

// REG_SZ data: UTF-16LE with its terminating zero, and back (up to the first zero).
inline std::string StringData(std::u16string_view text) { return regvalue::Utf16Data(text); }
inline std::u16string DataString(std::string_view data) { return regvalue::Utf16Of(data); }

}  // namespace plat::reg
