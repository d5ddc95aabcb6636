// Another case of a name in a host folder, the lookup behind every case-insensitive
// path component that does not exist exactly as written.
#pragma once
#include <optional>
#include <string>

namespace plat {

// The entry of host folder equal to wanted ignoring case (the least in byte order when
// several are); nullopt when none is, or when the folder cannot be read, which folderRead
// (when given) tells apart.
std::optional<std::string> FindOtherCase(const std::string& folder, const std::string& wanted,
                                         bool* folderRead = nullptr);

}  // namespace plat
