// Extraction of one ZIP entry, given the file position of its local header.
#pragma once
#include <cstdint>

#include "unzip/results.h"

namespace unzip {

// archivePath and outputPath are zero-terminated Windows paths (Windows-1250) of at most
// 259 characters. An outputPath ending in "\" (or attributes with bit 0x10) names a
// folder entry: only the folders are made. notifyWindow receives progress messages
// (0 = none); without a window, notifyId is a virtual key that cancels while held down.
// Returns an ExtractResult. Raises plat::IoError only when a partial output file cannot
// be deleted.
int ExtractEntry(const char* archivePath, const char* outputPath, std::uint16_t attributes,
                 std::int32_t headerOffset, std::uint16_t notifyWindow, std::int16_t notifyId);

}  // namespace unzip
