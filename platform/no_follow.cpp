// A folder's components are made one at a time, each looked at without following it
// (no_follow_steps.h), so a link placed anywhere below the root is refused, not entered.
#include "platform/no_follow.h"

#include "platform/below_root.h"
#include "platform/host_failure.h"
#include "platform/io_error.h"
#include "platform/no_follow_steps.h"

namespace plat {

int MakeFoldersBelow(std::string_view root, std::string_view winPath) {
    using nofollow::Kind;
    const auto below = ResolveBelow(root, winPath);
    if (!below) return IoPathNotFound;
    auto host = nofollow::HostFolderOf(below->Root);
    if (!host) {
        NoteUnresolved(below->Root);
        return IoPathNotFound;
    }
    std::string winSoFar = below->Root;
    for (const std::string& part : below->Parts) {
        if (winSoFar.back() != '\\') winSoFar += '\\';
        winSoFar += part;
        Kind kind = nofollow::StepDown(*host, part);
        if (kind == Kind::Missing) {
            const int error = nofollow::MakeFolder(*host);
            if (error == 0) continue;
            if (!nofollow::AlreadyExists(error)) {
                NoteHostFailure(winSoFar, error);
                return nofollow::IoResultOfMakeFailure(error);
            }
            kind = nofollow::KindOf(*host);  // made by someone else meanwhile
        }
        if (kind == Kind::Link) {
            NoteHostFailure(winSoFar, LinkNotFollowedReason);
            return IoLinkRefused;
        }
        if (kind != Kind::Folder) {
            NoteHostFailure(winSoFar, nofollow::NotAFolderError());
            return IoPathNotFound;
        }
    }
    return IoOk;
}

}  // namespace plat
