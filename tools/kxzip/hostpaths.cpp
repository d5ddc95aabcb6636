/*
 * Turns command-line host paths into Windows paths that the engine opens through drive Z:, which
 * maps the host root, and turns Windows-1250 entry names into UTF-8 that a terminal can show.
 */
#include "tools/kxzip/hostpaths.h"

#include <filesystem>

#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace kxzip {

void MapHostRoot() { plat::MapDrive('Z', "/"); }

std::optional<std::string> ToWindows(const std::string& hostPath) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(hostPath, ec).lexically_normal();
    if (ec) return std::nullopt;
    return plat::FromHostPath(absolute.string());
}

std::string Printable(const std::string& name) {
    std::string shown;
    for (char c : plat::Cp1250ToUtf8(name)) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes are shown in caret form: 0x01 gives ^A, and 0x7F gives ^? (0x7F ^ 0x40 =
        // 0x3F).
        if (byte < 0x20 || byte == 0x7F) {
            shown += '^';
            shown += static_cast<char>(byte ^ 0x40);
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace kxzip
