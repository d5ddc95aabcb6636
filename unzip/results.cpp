/*
 * Maps bare result codes and failure reasons onto each other and gives each reason a phrase for
 * messages. ReasonOf picks one reason per code, while ResultOf folds several reasons onto one
 * code, so going from reason to code and back keeps only the reasons ReasonOf picks: PathTooLong
 * goes to 2 and comes back as WriteFailed.
 */
#include "unzip/results.h"

namespace unzip {

// Any code not listed falls to BadData: ExtractBadData (4) itself, and also numbers no decoder
// answers, such as 9 or -2.
FailureReason ReasonOf(int result) {
    switch (result) {
    case ExtractOk: return FailureReason::None;
    case ExtractBusy: return FailureReason::Busy;
    case ExtractCrcMismatch: return FailureReason::CrcMismatch;
    case ExtractWriteFailed: return FailureReason::WriteFailed;
    case ExtractReadFailed: return FailureReason::ReadFailed;
    case ExtractAborted: return FailureReason::Aborted;
    case ExtractUnsupported: return FailureReason::Unsupported;
    case ExtractEncrypted: return FailureReason::Encrypted;
    case UndecodableNameResult: return FailureReason::UndecodableName;
    default: return FailureReason::BadData;
    }
}

// Inverse of the table in the header: each reason answers the code in its enumerator's comment.
int ResultOf(FailureReason reason) {
    using enum FailureReason;
    switch (reason) {
    case None: return ExtractOk;
    case Busy: return ExtractBusy;
    case CrcMismatch: return ExtractCrcMismatch;
    case WriteFailed:
    case PathTooLong:
    case TableFull:
    // All four reasons on the write side share code 2, so ReasonOf reports each of them as
    // WriteFailed.
    case FolderNotMade: return ExtractWriteFailed;
    case ReadFailed: return ExtractReadFailed;
    case BadData:
    case HeaderMismatch:
    case OutputOverrun:
    case UnsafeName:
    case Overlap:
    case DirectoryDamaged: return ExtractBadData;
    case Aborted: return ExtractAborted;
    case Unsupported: return ExtractUnsupported;
    case Encrypted: return ExtractEncrypted;
    case UndecodableName: return UndecodableNameResult;
    }
    // Every enumerator is named above, so only a value outside the enum, such as one cast from a
    // stray byte, reaches this line and is treated as bad data.
    return ExtractBadData;
}

const char* DescribeFailure(FailureReason reason) {
    switch (reason) {
    case FailureReason::None: return "extracted";
    case FailureReason::Busy: return "another extraction is running";
    case FailureReason::CrcMismatch: return "CRC-32 does not match";
    case FailureReason::WriteFailed: return "it cannot be written";
    case FailureReason::PathTooLong: return "its full path is longer than a Windows path";
    case FailureReason::TableFull: return "no room is left in the table of names";
    case FailureReason::FolderNotMade: return "its folder cannot be made";
    case FailureReason::ReadFailed: return "the archive ends inside the entry";
    case FailureReason::BadData: return "damaged data";
    case FailureReason::HeaderMismatch: return "its local header disagrees with the central directory";
    case FailureReason::OutputOverrun: return "its data gives more bytes than the directory declares";
    case FailureReason::UnsafeName: return "its name would leave the target folder";
    case FailureReason::Overlap: return "its data overlaps another entry's";
    case FailureReason::DirectoryDamaged: return "the archive's directory is damaged";
    case FailureReason::Aborted: return "cancelled";
    case FailureReason::Unsupported: return "compression method not supported";
    case FailureReason::Encrypted: return "encrypted";
    case FailureReason::UndecodableName:
        return "a UTF-8 name that is malformed or has characters outside Windows-1250";
    }
    // Same fallback as ResultOf: a value outside the enum is described as damaged data.
    return "damaged data";
}

}  // namespace unzip
