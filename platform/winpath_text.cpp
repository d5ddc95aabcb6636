// The purely textual side of Windows paths: completion against the current directory,
// the same for every backend.
#include "platform/winpath.h"

#include <cctype>
#include <vector>

#include "platform/pathtext.h"

namespace plat {

int DriveIndex(char letter) {
    const int up = std::toupper(static_cast<unsigned char>(letter));
    return (up >= 'A' && up <= 'Z') ? up - 'A' : -1;
}

namespace {

bool IsValidNameChar(unsigned char c) {
    switch (c) {
    case '<': case '>': case '"': case '|': case ':':
        return false;
    default:
        return c >= 0x20;
    }
}

}  // namespace

std::optional<std::string> FullWindowsPath(std::string_view winPath) {
    std::string path(winPath);
    for (char& c : path)
        if (c == '/') c = '\\';
    if (path.empty() || path.rfind("\\\\", 0) == 0) return std::nullopt;  // no UNC names

    std::string_view rest = path;
    std::optional<char> drive;
    if (rest.size() >= 2 && rest[1] == ':') {
        if (DriveIndex(rest[0]) < 0) return std::nullopt;
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        rest.remove_prefix(2);
    }
    const bool rooted = !rest.empty() && rest[0] == '\\';
    std::vector<std::string> parts;
    if (!drive || !rooted) {
        // Relative to the current directory, or to the root of another drive (a
        // drive-relative path on a drive that is not the current one).
        const std::string current = GetCurrentDir();
        const char currentDrive = static_cast<char>(std::toupper(static_cast<unsigned char>(current[0])));
        if (!drive) drive = currentDrive;
        if (!rooted && *drive == currentDrive)
            for (std::string_view name : SplitPath(std::string_view(current).substr(3))) parts.emplace_back(name);
    }

    for (std::string_view name : SplitPath(rest)) {
        std::string part(name);
        for (char c : part)
            if (!IsValidNameChar(static_cast<unsigned char>(c))) return std::nullopt;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        // Windows drops trailing dots and spaces of a name ("file." is "file").
        while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
        if (!part.empty()) parts.push_back(std::move(part));
    }

    std::string full{*drive, ':', '\\'};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) full += '\\';
        full += parts[i];
    }
    if (!parts.empty() && path.back() == '\\') full += '\\';  // a folder path stays one
    return full;
}

}  // namespace plat
