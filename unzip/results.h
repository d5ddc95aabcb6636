// Result codes of single-entry extraction, and the reasons behind them. Every decoder
// answers with the same codes; several reasons share a code, which callers keep relying
// on, so a failure travels as both.
#pragma once
#include <cstdint>

#include "platform/host_failure.h"

namespace unzip {

enum ExtractResult : int {
    ExtractBusy = -1,
    ExtractOk = 0,
    ExtractCrcMismatch = 1,
    ExtractWriteFailed = 2,
    ExtractReadFailed = 3,
    ExtractBadData = 4,
    ExtractAborted = 5,
    ExtractUnsupported = 6,
    ExtractEncrypted = 7,
};

// Why an entry was not extracted, with the code each reason is answered with.
enum class FailureReason : std::uint8_t {
    None,              // 0
    Busy,              // -1: another extraction holds the decoder
    CrcMismatch,       // 1
    WriteFailed,       // 2: the output cannot be created or written
    PathTooLong,       // 2: the full path is longer than a Windows path
    TableFull,         // 2: no slot left in the names table
    FolderNotMade,     // 2
    ReadFailed,        // 3: the archive cannot be read, or ends inside the entry
    BadData,           // 4: the compressed data is invalid
    HeaderMismatch,    // 4: no local header where the directory says, or one that disagrees
    OutputOverrun,     // 4: the data gives more than the directory declares
    UnsafeName,        // 4: the name would leave the target folder
    Overlap,           // 4: the entry's data is shared with another entry
    DirectoryDamaged,  // 4: the directory could not be read to its end
    Aborted,           // 5
    Unsupported,       // 6: a compression method the engine lacks
    Encrypted,         // 7
    UndecodableName,   // 8: a UTF-8 name that Windows-1250 cannot hold
};

// Extract-all's own code for a name it cannot decode: none of the engine's codes says
// so, and it has a number above theirs.
inline constexpr int UndecodableNameResult = 8;

// The one reason a bare result code stands for.
FailureReason ReasonOf(int result);
// The code a reason is answered with (the table above).
int ResultOf(FailureReason reason);
// A short phrase for messages: "CRC-32 does not match", "damaged data", ...
const char* DescribeFailure(FailureReason reason);

struct ExtractOutcome {
    int Result = ExtractOk;
    FailureReason Reason = FailureReason::None;
    // For a failed write or read: the path and the host's own reason, when it gave one.
    plat::HostFailure Host = {};
    bool operator==(const ExtractOutcome&) const = default;
};

// The outcome of a failure for this reason, with the code it is answered with.
inline ExtractOutcome Because(FailureReason reason) { return {ResultOf(reason), reason}; }

}  // namespace unzip
