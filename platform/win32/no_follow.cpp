// One attribute query per component: a reparse point (a symbolic link or a junction)
// below the root is never gone through, and a missing folder is made by
// CreateDirectoryW, which does not follow one either.
#include "platform/no_follow.h"

#include <string>

#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/pathtext.h"
#include "platform/win32/io_result.h"
#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include "platform/win32/windows_api.h"
#include "platform/winpath.h"

namespace plat {

namespace {

std::string WithoutTrailingSlash(std::string path) {
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

// The part of path below root, or nullopt when path does not lie below it; names are
// compared ignoring case, as the file system matches them.
std::optional<std::string_view> PartBelow(const std::string& root, const std::string& path) {
    if (path.size() < root.size()) return std::nullopt;
    if (win32::FoldWide(win32::WideFromCp1250(path.substr(0, root.size()))) !=
        win32::FoldWide(win32::WideFromCp1250(root)))
        return std::nullopt;
    std::string_view rest = std::string_view(path).substr(root.size());
    if (rest.empty()) return rest;
    if (root.back() != '\\' && rest.front() != '\\') return std::nullopt;  // "C:\ab" is not below "C:\a"
    return rest;
}

enum class Kind { Missing, Folder, Link, Other };

Kind KindOf(const std::wstring& host) {
    const DWORD attributes = ::GetFileAttributesW(host.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::Missing;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Kind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::Other;
}

}  // namespace

int MakeFoldersBelow(std::string_view root, std::string_view winPath) {
    const auto fullRoot = FullWindowsPath(root);
    const auto fullPath = FullWindowsPath(winPath);
    if (!fullRoot || !fullPath) {
        NoteUnresolved(fullRoot ? winPath : root);
        return IoPathNotFound;
    }
    const std::string rootText = WithoutTrailingSlash(*fullRoot);
    const std::string pathText = WithoutTrailingSlash(*fullPath);
    const auto below = PartBelow(rootText, pathText);
    auto host = win32::HostWide(rootText);
    if (!host) {
        NoteUnresolved(rootText);
        return IoPathNotFound;
    }
    if (!below) {
        NoteHostFailure(winPath, "not below " + rootText);
        return IoPathNotFound;
    }
    std::string winSoFar = rootText;
    for (const std::string_view part : SplitPath(*below)) {
        if (winSoFar.back() != '\\') winSoFar += '\\';
        winSoFar += part;
        if (host->back() != L'\\') *host += L'\\';
        *host += win32::WideFromCp1250(part);
        Kind kind = KindOf(*host);
        if (kind == Kind::Missing) {
            if (::CreateDirectoryW(host->c_str(), nullptr)) continue;
            const DWORD error = ::GetLastError();
            if (error != ERROR_ALREADY_EXISTS) {
                NoteHostFailure(winSoFar, static_cast<int>(error));
                return error == ERROR_FILE_NOT_FOUND ? int(IoPathNotFound) : win32::IoResultFromWin32(error);
            }
            kind = KindOf(*host);  // made by someone else meanwhile
        }
        if (kind == Kind::Link) {
            NoteHostFailure(winSoFar, LinkNotFollowedReason);
            return IoLinkRefused;
        }
        if (kind != Kind::Folder) {
            NoteHostFailure(winSoFar, static_cast<int>(ERROR_DIRECTORY));
            return IoPathNotFound;
        }
    }
    return IoOk;
}

}  // namespace plat
