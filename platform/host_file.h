// Files named by their host path (UTF-8) and written through the C library's streams:
// the logs that a command line asks for.
#pragma once
#include <cstdio>
#include <string>

namespace plat {

// Creates the file, or empties the one there, for writing bytes as they are. Nullptr,
// with errno set, when it cannot.
std::FILE* CreateHostFile(const std::string& hostPath);

}  // namespace plat
