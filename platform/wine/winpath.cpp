// Drive table, the process's current directory, and host-to-Windows mapping over a Wine
// prefix's drives.
#include "platform/winpath.h"

#include <unistd.h>

#include <array>
#include <vector>

#include "platform/host_state.h"
#include "platform/pathtext.h"
#include "platform/textcodec.h"

namespace plat {

namespace {

std::array<std::optional<std::string>, 26>& Drives() { return CurrentHostState().drives; }

// A host folder without trailing slashes; the host root stays "/".
std::string TrimHostFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The current directory, once a caller has chosen one.
std::optional<std::string>& ChosenCurrentDir() { return CurrentHostState().currentDir; }

}  // namespace

// --- Drive table -------------------------------------------------------------------

void MapDrive(char letter, std::string hostRoot) {
    const int i = DriveIndex(letter);
    if (i >= 0) Drives()[i] = TrimHostFolder(std::move(hostRoot));
}

void UnmapDrive(char letter) {
    const int i = DriveIndex(letter);
    if (i >= 0) Drives()[i].reset();
}

void ClearDrives() {
    for (auto& d : Drives()) d.reset();
}

std::optional<std::string> DriveHostRoot(char letter) {
    const int i = DriveIndex(letter);
    if (i < 0) return std::nullopt;
    return Drives()[i];
}

// --- Current directory ---------------------------------------------------------------

// Until SetCurrentDir chooses one, the current directory follows the host's working
// folder through the drive table, and is "C:\" when no drive covers it.
std::string GetCurrentDir() {
    if (ChosenCurrentDir()) return *ChosenCurrentDir();
    std::vector<char> buffer(4096);
    if (getcwd(buffer.data(), buffer.size()) != nullptr)
        if (auto win = FromHostPath(buffer.data())) return *win;
    return "C:\\";
}

void ResetCurrentDir() { ChosenCurrentDir().reset(); }

int SetCurrentDir(std::string_view winPath) {
    auto full = FullWindowsPath(winPath);
    if (!full || !FolderExists(*full)) return 3;  // IoPathNotFound
    if (full->size() > 3 && full->back() == '\\') full->pop_back();
    ChosenCurrentDir() = std::move(*full);
    return 0;
}

std::optional<std::string> FromHostPath(std::string_view hostPath) {
    if (hostPath.empty() || hostPath[0] != '/') return std::nullopt;
    const std::string host = TrimHostFolder(std::string(hostPath));
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < 26; ++i) {
        const auto& root = Drives()[i];
        if (!root) continue;
        const std::size_t n = *root == "/" ? 0 : root->size();
        const bool covers = host.compare(0, n, *root == "/" ? "" : *root) == 0 &&
                            (host.size() == n || host[n] == '/');
        if (covers && (best < 0 || n > bestLength)) {
            best = i;
            bestLength = n;
        }
    }
    if (best < 0) return std::nullopt;

    std::string win{static_cast<char>('A' + best), ':', '\\'};
    bool first = true;
    std::size_t start = bestLength;
    while (start < host.size()) {
        if (host[start] == '/') {
            ++start;
            continue;
        }
        std::size_t end = host.find('/', start);
        if (end == std::string::npos) end = host.size();
        auto name = Utf8ToCp1250(std::string_view(host).substr(start, end - start));
        if (!name) return std::nullopt;
        if (!first) win += '\\';
        win += *name;
        first = false;
        start = end;
    }
    return win;
}

}  // namespace plat
