// Environment variables as Windows gives them to the current user's programs, and the
// %NAME% expansion of texts such as REG_EXPAND_SZ registry values. Texts are
// Windows-1250; names are compared ignoring case.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The value of a variable; nullopt when it is not set. On Windows, the process's own
// environment; on the Wine-prefix host, the user's environment that Wine builds from the
// prefix's registry (HKCU "Volatile Environment" and "Environment", HKLM's "Session
// Manager\Environment", with their %NAME% expanded) and SystemRoot and SystemDrive from
// the Windows folder.
std::optional<std::string> EnvironmentVariable(std::string_view name);

// The text with each %NAME% replaced by the variable's value. "%%" and a "%" without a
// closing one stay as they are. Nullopt when a name is not set: a path with a variable
// left in it names a folder that nobody meant.
std::optional<std::string> ExpandEnvironmentText(std::string_view text);

// For the backends: the expansion with the variables that lookup answers.
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;
std::optional<std::string> ExpandVariables(std::string_view text, const VariableLookup& lookup);

}  // namespace plat
