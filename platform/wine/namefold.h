// Case-insensitive names: host names (UTF-8) compared as wide characters folded to
// upper case under a UTF-8 locale, so that Polish and other non-ASCII letters fold too.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Upper-case wide form of a UTF-8 name; nullopt when the name is not valid UTF-8.
std::optional<std::wstring> FoldName(std::string_view utf8);

}  // namespace plat
