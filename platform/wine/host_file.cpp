/*
 * Opens a host file for binary writing through stdio, creating it or emptying it.
 */
#include "platform/host_file.h"

namespace plat {

std::FILE* CreateHostFile(const std::string& hostPath) { return std::fopen(hostPath.c_str(), "wb"); }

}  // namespace plat
