// Decoding of the codes of one fixed or dynamic deflate block.
#pragma once
#include "unzip/decoder_state.h"
#include "unzip/huffman.h"

namespace unzip {

// Decodes literal/length and distance codes into the output window up to the block's
// end-of-block code. A null table decodes every code as invalid. Returns an ExtractResult.
// Writes the full window; with a history, the window's contents become the history.
bool WriteFullWindow(DecoderState& s);

int InflateCodes(DecoderState& s, const HuffEntry* literals, const HuffEntry* distances, unsigned literalBits,
                 unsigned distanceBits);

}  // namespace unzip
