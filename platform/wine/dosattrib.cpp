/*
 * Reads and writes the hidden and system bits kept in the user.DOSATTRIB extended attribute, by
 * host path or by open descriptor. Both writers format through DosAttribText, and when no stored
 * bit is set they remove the attribute instead of writing an empty one.
 */
#include "platform/wine/dosattrib.h"

#include <sys/xattr.h>

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

constexpr const char* kName = "user.DOSATTRIB";

// Wine's text for the stored bits; its length, 0 when no bit is stored.
int DosAttribText(std::uint32_t attributes, char (&value)[16]) {
    // Only the stored bits are formatted: attributes 0x27 keep 0x06 and write "0x6", length 3.
    const std::uint32_t bits = attributes & kStoredDosBits;
    if (bits == 0) return 0;
    return std::snprintf(value, sizeof value, "0x%x", static_cast<unsigned>(bits));
}

}  // namespace

std::uint32_t ReadDosAttrib(const std::string& hostPath) {
    char value[64];
    // One byte is held back for the terminator added below, since the stored text carries none.
    const ssize_t n = getxattr(hostPath.c_str(), kName, value, sizeof value - 1);
    // A missing attribute (n is -1), a value shorter than "0x" and one digit, or any other text
    // reads as no bits.
    if (n < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
    value[n] = '\0';
    // Bits other than hidden and system are dropped even when the stored text has them.
    return static_cast<std::uint32_t>(std::strtoul(value + 2, nullptr, 16)) & kStoredDosBits;
}

void WriteDosAttrib(const std::string& hostPath, std::uint32_t attributes) {
    char value[16];
    const int n = DosAttribText(attributes, value);
    if (n == 0)
        removexattr(hostPath.c_str(), kName);
    else
        setxattr(hostPath.c_str(), kName, value, static_cast<std::size_t>(n), 0);
}

void WriteDosAttrib(int fd, std::uint32_t attributes) {
    char value[16];
    const int n = DosAttribText(attributes, value);
    if (n == 0)
        fremovexattr(fd, kName);
    else
        fsetxattr(fd, kName, value, static_cast<std::size_t>(n), 0);
}

}  // namespace plat
