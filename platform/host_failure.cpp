/*
 * Keeps, for each thread, the path and host reason of the last failed call. Each new failure is
 * also copied to every HostFailureWatch still alive on the thread. Watches form a chain: each one
 * links to the watch that was innermost when it was built. Because the destructor restores that
 * link, watches must end in the reverse order of their creation, as scoped objects do.
 */
#include "platform/host_failure.h"

#include <cctype>

#include "platform/io_error.h"
#include "platform/winpath.h"

namespace plat {

namespace {

thread_local HostFailure lastFailure;
thread_local HostFailureWatch* innermostWatch = nullptr;

}  // namespace

HostFailureWatch::HostFailureWatch() : outer_(innermostWatch) { innermostWatch = this; }

HostFailureWatch::~HostFailureWatch() { innermostWatch = outer_; }

const HostFailure& LastHostFailure() { return lastFailure; }

// Only the thread's record is cleared; what the watches have already seen stays.
void ClearHostFailure() { lastFailure = {}; }

std::string Describe(const HostFailure& failure) {
    if (failure.Reason.empty()) return {};
    return failure.Path + ": " + failure.Reason;
}

std::string DescribeHostFailure() { return Describe(lastFailure); }

// A noted reason, whatever call noted it, wins over the code's generic message.
std::string FailureReason(int ioResult) {
    return lastFailure.Reason.empty() ? IoErrorMessage(ioResult) : lastFailure.Reason;
}

void NoteHostFailure(std::string_view winPath, int hostError) {
    // The first letter is lowered only when the second is not a capital, so "Read-only file
    // system" becomes "read-only file system" but "UNC path" is kept.
    std::string reason = HostErrorText(hostError);
    // The host's texts begin a sentence; here they follow a path.
    if (reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) &&
        !std::isupper(static_cast<unsigned char>(reason[1])))
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    NoteHostFailure(winPath, std::move(reason));
}

void NoteHostFailure(std::string_view winPath, std::string reason) {
    const auto full = FullWindowsPath(winPath);
    // The path is recorded as a full Windows path when it resolves, else as it was given.
    lastFailure.Path = full ? *full : std::string(winPath);
    lastFailure.Reason = std::move(reason);
    // Walks from the innermost watch outward, so outer watches also see failures noted inside
    // inner ones.
    for (HostFailureWatch* watch = innermostWatch; watch; watch = watch->outer_) watch->last_ = lastFailure;
}

void NoteUnresolved(std::string_view winPath) {
    const auto full = FullWindowsPath(winPath);
    if (!full) {
        // Two leading separators of either kind, as in "\\server\share".
        const bool unc = winPath.size() >= 2 && (winPath[0] == '\\' || winPath[0] == '/') &&
                         (winPath[1] == '\\' || winPath[1] == '/');
        NoteHostFailure(winPath, unc ? "network (UNC) paths are not supported" : "not a valid Windows path");
    } else if (!DriveHostRoot((*full)[0])) {
        NoteHostFailure(winPath, std::string("no drive ") + (*full)[0] + ":");
    } else {
        NoteHostFailure(winPath, "not a valid Windows path");
    }
}

}  // namespace plat
