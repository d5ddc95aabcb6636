// Result codes of single-entry extraction; every decoder answers with the same codes.
#pragma once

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

}  // namespace unzip
