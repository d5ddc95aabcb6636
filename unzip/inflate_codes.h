// Decoding of the codes of one fixed or dynamic deflate block.
#pragma once
#include "unzip/huffman.h"

namespace unzip {

// The fast loop can be switched off to compare it with the byte-wise reader.
extern bool UseFastInflate;

// Decodes literal/length and distance codes into the output window up to the block's
// end-of-block code. A null table decodes every code as invalid. Returns an ExtractResult.
int InflateCodes(const HuffEntry* literals, const HuffEntry* distances, unsigned literalBits,
                 unsigned distanceBits);

}  // namespace unzip
