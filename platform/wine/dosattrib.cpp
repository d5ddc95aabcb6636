#include "platform/wine/dosattrib.h"

#include <sys/xattr.h>

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {
constexpr const char* kName = "user.DOSATTRIB";
}

std::uint32_t ReadDosAttrib(const std::string& hostPath) {
    char value[64];
    const ssize_t n = getxattr(hostPath.c_str(), kName, value, sizeof value - 1);
    if (n < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
    value[n] = '\0';
    return static_cast<std::uint32_t>(std::strtoul(value + 2, nullptr, 16)) & kStoredDosBits;
}

void WriteDosAttrib(const std::string& hostPath, std::uint32_t attributes) {
    const std::uint32_t bits = attributes & kStoredDosBits;
    if (bits == 0) {
        removexattr(hostPath.c_str(), kName);
        return;
    }
    char value[16];
    const int n = std::snprintf(value, sizeof value, "0x%x", static_cast<unsigned>(bits));
    setxattr(hostPath.c_str(), kName, value, static_cast<std::size_t>(n), 0);
}

}  // namespace plat
