// One attribute query per component: a reparse point (a symbolic link or a junction)
// below the root is never gone through, and a missing folder is made by
// CreateDirectoryW, which does not follow one either.
#include "platform/no_follow.h"

#include <string>

#include "platform/below_root.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/win32/io_result.h"
#include "platform/win32/paths.h"
#include "platform/win32/text.h"
#include <windows.h>
#include "platform/winpath.h"

namespace plat {

namespace {

enum class Kind { Missing, Folder, Link, Other };

Kind KindOf(const std::wstring& host) {
    const DWORD attributes = ::GetFileAttributesW(host.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::Missing;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Kind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::Other;
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return win32::FoldWide(win32::WideFromCp1250(a)) == win32::FoldWide(win32::WideFromCp1250(b));
}

int MakeFoldersBelow(std::string_view root, std::string_view winPath) {
    const auto below = ResolveBelow(root, winPath);
    if (!below) return IoPathNotFound;
    auto host = win32::HostWide(below->Root);
    if (!host) {
        NoteUnresolved(below->Root);
        return IoPathNotFound;
    }
    std::string winSoFar = below->Root;
    for (const std::string& part : below->Parts) {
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
