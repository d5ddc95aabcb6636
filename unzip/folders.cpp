/*
 * Creates the folders an output path needs by walking it one part at a time from its drive's root,
 * entering each folder or making it first. NextPathPart splits a buffer in place and keeps its
 * place in one shared cursor, so only one split can run at a time. MakeFoldersFor saves the
 * current directory and restores it at the end.
 */
#include "unzip/folders.h"

#include <cstring>
#include <vector>

#include "platform/winpath.h"

namespace unzip {

namespace {

// Shared by every split; passing a new path replaces any split still in progress.
char* PathPartCursor = nullptr;  // where NextPathPart goes on

constexpr char Backslash = '\\';

}  // namespace

char* NextPathPart(char* path, char separator) {
    if (path) PathPartCursor = path;
    if (!PathPartCursor) return nullptr;
    while (*PathPartCursor == separator) ++PathPartCursor;
    if (*PathPartCursor == '\0') {
        PathPartCursor = nullptr;
        return nullptr;
    }
    char* part = PathPartCursor;
    while (*PathPartCursor != '\0' && *PathPartCursor != separator) ++PathPartCursor;
    // Overwrites the separator with a terminator, so "a\b" yields "a" and then "b".
    if (*PathPartCursor != '\0') *PathPartCursor++ = '\0';
    return part;
}

int EnterFolder(const char* path) { return plat::SetCurrentDir(path); }

int MakeFolder(const char* path) { return plat::MakeDir(path); }

void MakeFoldersFor(const std::string& winPath) {
    // A full path, so that the walk starts at a drive's root whatever the path's form.
    std::string full = plat::FullWindowsPath(winPath).value_or(winPath);
    // Keeps a trailing backslash the full path may have lost, so the last part still counts as a
    // folder.
    if (!winPath.empty() && winPath.back() == Backslash && (full.empty() || full.back() != Backslash)) full += Backslash;
    const std::size_t lastPart = full.rfind(Backslash);
    if (lastPart == std::string::npos) return;
    // Copies only up to the last backslash, so "C:\x\f.txt" walks "C:\x\".
    std::vector<char> folders(full.begin(), full.begin() + std::ptrdiff_t(lastPart + 1));
    folders.push_back('\0');

    const std::string saved = plat::GetCurrentDir();
    char* part = NextPathPart(folders.data(), Backslash);
    // A "C:" part becomes "C:\", so the walk starts at that drive's root.
    if (part && std::strlen(part) >= 2 && part[1] == ':') {
        const char root[] = {part[0], ':', Backslash, '\0'};
        EnterFolder(root);
        part = NextPathPart(nullptr, Backslash);
    }
    for (; part; part = NextPathPart(nullptr, Backslash)) {
        if (EnterFolder(part) == 0) continue;
        if (MakeFolder(part) != 0 || EnterFolder(part) != 0) break;
    }
    // Clears the cursor, which otherwise would point into the freed folders buffer.
    PathPartCursor = nullptr;
    plat::SetCurrentDir(saved);
}

}  // namespace unzip
