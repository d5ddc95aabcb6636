// Drive table and current directory on Windows. Windows has its own drives; the table
// lays folders over letters, as "subst" does, so that a test (or a tool) can give a
// folder a drive of its own, and hides letters that are unmapped, so that a drive of
// Windows can be taken away as on the Linux host. A path on a letter of the table goes
// to that folder, a path on a hidden letter nowhere, any other path to Windows as it is.
// ClearDrives gives back Windows' own drives. Host paths here are UTF-8 Windows paths.
#include "platform/winpath.h"

#include <array>
#include <cctype>

#include "platform/host_state.h"
#include "platform/io_error.h"
#include "platform/textcodec.h"
#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include <windows.h>

namespace plat {

namespace {

// Per letter: nullopt leaves Windows' drive; a folder stands over it; "" hides it.
std::array<std::optional<std::string>, 26>& Drives() { return CurrentHostState().drives; }

std::optional<std::string>& ChosenCurrentDir() { return CurrentHostState().currentDir; }

// "C:\x\y" with backslashes and without a closing one (except at a drive's root);
// nullopt for anything that is not a full path on a drive.
std::optional<std::string> CleanHostFolder(std::string folder) {
    for (char& c : folder)
        if (c == '/') c = '\\';
    if (folder.size() < 3 || DriveIndex(folder[0]) < 0 || folder[1] != ':' || folder[2] != '\\') return std::nullopt;
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}

bool SameFolderText(std::string_view a, std::string_view b) {
    return win32::FoldWide(win32::WideFromUtf8(a)) == win32::FoldWide(win32::WideFromUtf8(b));
}

}  // namespace

// --- Drive table -------------------------------------------------------------------

// A root that is not a full Windows path (a Unix "/") maps nothing: Windows has no
// such folder.
void MapDrive(char letter, std::string hostRoot) {
    const int i = DriveIndex(letter);
    if (i < 0) return;
    Drives()[i] = CleanHostFolder(std::move(hostRoot));
}

void UnmapDrive(char letter) {
    const int i = DriveIndex(letter);
    if (i >= 0) Drives()[i] = std::string();
}

void ClearDrives() {
    for (auto& d : Drives()) d.reset();
}

// The folder laid over the letter, else the drive's own root when Windows has it and the
// letter is not hidden.
std::optional<std::string> DriveHostRoot(char letter) {
    const int i = DriveIndex(letter);
    if (i < 0) return std::nullopt;
    if (Drives()[i]) return Drives()[i]->empty() ? std::nullopt : Drives()[i];
    if ((::GetLogicalDrives() >> i & 1) == 0) return std::nullopt;
    return std::string{static_cast<char>('A' + i), ':', '\\'};
}

// --- Current directory ---------------------------------------------------------------

std::string GetCurrentDir() {
    if (ChosenCurrentDir()) return *ChosenCurrentDir();
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = ::GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    if (n > 0 && n <= MAX_PATH)
        if (auto win = FromHostPath(win32::Utf8FromWide({buffer, n}))) return *win;
    return "C:\\";
}

void ResetCurrentDir() { ChosenCurrentDir().reset(); }

int SetCurrentDir(std::string_view winPath) {
    auto full = FullWindowsPath(winPath);
    if (!full || !FolderExists(*full)) return IoPathNotFound;
    if (full->size() > 3 && full->back() == '\\') full->pop_back();
    ChosenCurrentDir() = std::move(*full);
    return IoOk;
}

// --- Resolution --------------------------------------------------------------------

std::optional<std::string> ToHostPath(std::string_view winPath) {
    auto full = FullWindowsPath(winPath);
    if (!full) return std::nullopt;
    const int i = DriveIndex((*full)[0]);
    if (Drives()[i] && Drives()[i]->empty()) return std::nullopt;  // a hidden letter
    std::string host = Drives()[i] ? *Drives()[i] : full->substr(0, 3);
    std::string_view rest = std::string_view(*full).substr(3);
    if (!rest.empty() && host.back() != '\\') host += '\\';
    return host + Cp1250ToUtf8(rest);
}

std::optional<std::string> FromHostPath(std::string_view hostPath) {
    const auto host = CleanHostFolder(std::string(hostPath));
    if (!host) return std::nullopt;
    // The drive of the table whose folder holds the path most closely, else the path's
    // own drive when no table entry stands over it.
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < 26; ++i) {
        const auto& root = Drives()[i];
        if (!root || root->empty()) continue;
        const std::size_t n = root->size();
        const bool covers = host->size() >= n && SameFolderText(host->substr(0, n), *root) &&
                            (host->size() == n || (*host)[n] == '\\' || root->back() == '\\');
        if (covers && (best < 0 || n > bestLength)) {
            best = i;
            bestLength = n;
        }
    }
    std::string rest;
    char letter;
    if (best >= 0) {
        letter = static_cast<char>('A' + best);
        rest = host->substr(bestLength);
        if (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
    } else {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>((*host)[0])));
        if (Drives()[DriveIndex(letter)]) return std::nullopt;  // its letter is another folder or hidden
        rest = host->substr(3);
    }
    auto name = Utf8ToCp1250(rest);
    if (!name) return std::nullopt;
    return std::string{letter, ':', '\\'} + *name;
}

namespace win32 {

std::optional<std::wstring> HostWide(std::string_view winPath) {
    auto host = ToHostPath(winPath);
    if (!host) return std::nullopt;
    return WideFromUtf8(*host);
}

}  // namespace win32

}  // namespace plat
