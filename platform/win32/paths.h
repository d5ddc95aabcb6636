// Windows paths of the interface as the wide paths that the Windows functions take.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat::win32 {

// The full path (see FullWindowsPath) with a drive of the table replaced by its folder,
// as UTF-16. Nullopt when the path is malformed.
std::optional<std::wstring> HostWide(std::string_view winPath);

// The running program's own file as Windows names it (empty when it cannot say).
std::wstring ProgramFileWide();

}  // namespace plat::win32
