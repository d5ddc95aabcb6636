// The decompression methods over bytes. Each is entered with the source at the entry's
// data, the output window allocated and zero-filled, sizes and flags set, nothing
// consumed and no abort; it resets the input state that it uses itself, writes every
// byte through the sink and answers an ExtractResult. On success the bit reader stands
// right behind the entry's data (a data descriptor may follow).
#pragma once
#include "unzip/codec_state.h"

namespace unzip {

int StoreCopy(CodecState& s);             // method 0
int Unshrink(CodecState& s);              // method 1
int Unreduce(CodecState& s, int method);  // methods 2 to 5
int Explode(CodecState& s);               // method 6
int Inflate(CodecState& s);               // method 8

inline constexpr int StoredMethod = 0;

// Whether the method number names one of the methods above.
bool IsSupportedMethod(int method);
// Runs the entry's method over s: the source, the sink and the listener set, the window
// allocated. Only for a supported method.
int Decode(int method, CodecState& s);

}  // namespace unzip
