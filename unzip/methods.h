// The decompression methods. Each is entered with the archive positioned at the entry's
// data, the output window allocated and zero-filled, sizes and flags set, nothing
// consumed, the CRC preset and no abort; it resets the input state that it uses itself,
// writes every byte through WriteWindow and answers an ExtractResult. On success the bit
// reader stands right behind the entry's data (a data descriptor may follow).
#pragma once
#include "unzip/decoder_state.h"

namespace unzip {

int StoreCopy(DecoderState& s);          // method 0
int Unshrink(DecoderState& s);           // method 1
int Unreduce(DecoderState& s, int method);  // methods 2 to 5
int Explode(DecoderState& s);            // method 6
int Inflate(DecoderState& s);            // method 8

}  // namespace unzip
