// Imploded entries (method 6): the tree reader, exposed for tests.
#pragma once
#include <cstdint>

#include "unzip/huffman.h"

namespace unzip {

// Reads a stored tree description into count code lengths: 0, or 4 when its runs do not
// cover exactly count symbols.
int ReadExplodeTree(std::uint16_t* lengths, unsigned count);

// The decoding loops: with or without a literal tree, 8 KB or 4 KB dictionary. Each
// returns the entry's result.
int ExplodeLit8(const HuffEntry* lit, const HuffEntry* len, const HuffEntry* dist,
                unsigned litBits, unsigned lenBits, unsigned distBits);
int ExplodeLit4(const HuffEntry* lit, const HuffEntry* len, const HuffEntry* dist,
                unsigned litBits, unsigned lenBits, unsigned distBits);
int ExplodeNoLit8(const HuffEntry* len, const HuffEntry* dist, unsigned lenBits,
                  unsigned distBits);
int ExplodeNoLit4(const HuffEntry* len, const HuffEntry* dist, unsigned lenBits,
                  unsigned distBits);

}  // namespace unzip
