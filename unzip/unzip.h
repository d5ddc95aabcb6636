// Extraction of one ZIP entry, given the file position of its local header, by the
// calling thread's own decoder. Arguments, results and the one-call-at-a-time guard are
// those of Decoder::ExtractEntry (unzip/decoder.h).
#pragma once
#include <cstdint>

#include "unzip/results.h"

namespace unzip {

int ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                 std::int32_t headerOffset, std::uint16_t notifyWindow, std::int16_t notifyId);

}  // namespace unzip
