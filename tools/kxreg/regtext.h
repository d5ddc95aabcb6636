// Values as the reg command shows them (query) and writes them (export, a .reg file of
// "Windows Registry Editor Version 5.00").
#pragma once
#include <cstdint>
#include <string>

#include "platform/wine/registry/hive.h"

namespace kxreg {

// "REG_SZ", "REG_DWORD", ...; other numbers as "REG_0x%x".
std::string TypeName(std::uint32_t type);
// Nullopt-like: false when the name is no type that add accepts.
bool ParseTypeName(const std::string& name, std::uint32_t& type);

// One value line of query output: "    name    TYPE    data" (UTF-8).
std::string QueryLine(const plat::reg::Value& value);

// The data that add stores for /d text of a type. False when the text does not fit the type.
bool DataFromText(std::uint32_t type, const std::string& text, const std::string& separator, std::string& data);

// Lines of an exported key: "[name]", its values, a blank line (UTF-8, CRLF line ends).
std::string ExportKey(const std::string& displayName, const plat::reg::Key& key);
// UTF-8 to the UTF-16LE with a byte-order mark that .reg files of version 5 use.
std::string RegFileBytes(const std::string& utf8);

}  // namespace kxreg
