// Host paths reach the engine as Windows paths through drive Z:, which maps "/".
#pragma once
#include <optional>
#include <string>

namespace kxzip {

// Maps Z: to the host root.
void MapHostRoot();
// Windows path of a host path given on the command line (relative to the working
// folder); nullopt when it cannot be written in Windows-1250.
std::optional<std::string> ToWindows(const std::string& hostPath);
// Terminal form of an entry name: Windows-1250 to UTF-8, control characters shown as ^X.
std::string Printable(const std::string& name);

}  // namespace kxzip
