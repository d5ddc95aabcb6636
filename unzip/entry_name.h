// An entry's name as the reader hands it out, formed from the bytes that a header stores.
// The directory walk forms the directory's name with it and the engine the local
// header's, so that the two are compared in the same form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace unzip {

// General-purpose flag bit 11: the entry's name (and comment) are UTF-8, not the code
// page of the machine that made the archive.
inline constexpr std::uint16_t FlagUtf8Name = 0x0800;
// The most characters of a Windows path, without the terminating zero; a name is cut
// to it too.
inline constexpr std::size_t MaxPathLength = 259;

struct EntryName {
    std::string Text;  // Windows-1250
    // False for a name flagged as UTF-8 that is malformed or holds a character that
    // Windows-1250 lacks. Text then has "?" in their place and is good for showing only.
    bool Decoded = true;
};

// The stored name up to its first zero byte, decoded from UTF-8 when flags carry
// FlagUtf8Name and taken byte for byte otherwise, then cut at MaxPathLength characters,
// with every "/" turned into "\".
EntryName FormEntryName(std::string_view stored, std::uint16_t flags);

}  // namespace unzip
