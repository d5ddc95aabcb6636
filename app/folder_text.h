// A folder as the user sees it in boxes and lists: "C:\Kodrix", without the closing
// backslash, but for a drive's root ("C:\").
#pragma once
#include <string>

namespace app {

std::string ShownFolder(std::string folder);

// "C:\\" (or "C:"): a drive's root, given as a full path.
bool IsDriveRoot(const std::string& fullPath);

}  // namespace app
