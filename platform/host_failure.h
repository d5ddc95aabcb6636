// The host's own account of the last failed call on a path, kept per thread as the
// host keeps its error code: the runtime's result codes say little ("Invalid filename"
// for a missing drive and a read-only disk alike), so a caller that reports a failure
// in text adds the path and the host's reason from here.
#pragma once
#include <string>
#include <string_view>

namespace plat {

struct HostFailure {
    std::string Path;    // the Windows path the call was given
    std::string Reason;  // the host's reason, lower case, e.g. "read-only file system"
    bool operator==(const HostFailure&) const = default;
};

// The last failure noted on this thread (empty fields when none was).
const HostFailure& LastHostFailure();
void ClearHostFailure();

// "C:\Kodrix\Data: read-only file system"; empty when nothing failed.
std::string Describe(const HostFailure& failure);
std::string DescribeHostFailure();  // of the last failure on this thread

// Sees the failures noted on this thread while it lives, so that a task of many calls
// hands its own failure on with its result; the thread's last failure is noted as
// before. Watches nest: each sees what is noted while it lives.
class HostFailureWatch {
public:
    HostFailureWatch();
    ~HostFailureWatch();
    HostFailureWatch(const HostFailureWatch&) = delete;
    HostFailureWatch& operator=(const HostFailureWatch&) = delete;

    // The last failure seen (empty fields when none was).
    const HostFailure& Last() const { return last_; }

private:
    friend void NoteHostFailure(std::string_view winPath, std::string reason);
    HostFailureWatch* outer_;
    HostFailure last_;
};

// Why a call that answered ioResult failed: the host's reason when it noted one, else the
// runtime's message for the code.
std::string FailureReason(int ioResult);

// Reason for a link that a write below a folder refused to follow.
inline constexpr const char* LinkNotFollowedReason = "symbolic link, not followed";

// For the platform layer: note a failure, by the host's error number or in words.
// The host's own wording of its error number (errno on Linux, GetLastError on Windows).
std::string HostErrorText(int hostError);
void NoteHostFailure(std::string_view winPath, int hostError);
void NoteHostFailure(std::string_view winPath, std::string reason);
// A path that has no host path: why not (malformed, a UNC name, an unmapped drive).
void NoteUnresolved(std::string_view winPath);

}  // namespace plat
