// Pieces of Wine's registry text format ("WINE REGISTRY Version 2"):
//
//   [Software\\Classes\\.txt] 1700000000      key line: escaped path, seconds since 1970
//   #time=1d9b0c8d66c06                      metadata: the key's FILETIME, in hex
//   @="txtfile"                              the default value
//   "Name"=dword:00000001                    REG_DWORD
//   "Path"=str(2):"%SystemRoot%\\x"          other string types: str(N):
//   "Data"=hex:01,02,...,\                   REG_BINARY; hex(N): for other types; long
//     ff,00                                  data goes on after "\" on indented lines
//
// Strings escape "\\", the quote (or "[" and "]" in key paths), control characters (C-style
// or octal) and every character above 127 (\xNNNN); the files are plain ASCII.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::reg {

// Escaped text of s; specials are the two characters escaped besides the backslash.
std::string EscapeText(std::u16string_view s, const char specials[2]);
// Reads escaped text from line[pos] up to the first unescaped end character; pos then
// points behind it. False when the end character is missing.
bool UnescapeText(std::string_view line, std::size_t& pos, char end, std::u16string& out);

// The data part of a value line ("dword:0000002a", "\"text\"", "hex(2):41,00,00,00"), with
// continuation lines already joined. False when it is not one.
bool ParseData(std::string_view text, std::uint32_t& type, std::string& data);
// A whole value line as Wine writes it, with its line end.
std::string FormatValue(std::u16string_view name, std::uint32_t type, std::string_view data);

// FILETIME (100 ns since 1601) of now, and its forms in a key line and a #time line.
std::uint64_t FileTimeNow();
std::string KeyLineTime(std::uint64_t fileTime);   // " 1700000000"
std::string TimeLine(std::uint64_t fileTime);      // "#time=1d9b0c8d66c06\n"

}  // namespace plat::reg
