// A match copied by whole words, for outputs that keep spare room behind the write position.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "unzip/little_endian.h"

namespace unzip {

// How far beyond a match's end the copy may write: the buffer's slack must take it.
inline constexpr unsigned MatchCopyOverrun = 31;

namespace match_copy {
// Byte masks and multipliers that repeat a pattern of 1..7 bytes across a word.
constexpr std::uint64_t PatternMask[8] = {0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF,
                                          0xFFFFFFFFFFFFFF};
constexpr std::uint64_t PatternSpread[8] = {0,
                                            0x0101010101010101,
                                            0x0001000100010001,
                                            0x0001000001000001,
                                            0x0000000100000001,
                                            0x0000010000000001,
                                            0x0001000000000001,
                                            0x0100000000000001};
// The whole patterns in a word: the step between stores of a repeated word.
constexpr std::uint8_t PatternStep[8] = {0, 8, 8, 6, 8, 5, 6, 7};
}  // namespace match_copy

// length bytes (at least one) to `to` from distance bytes back, distance at least 1: each
// byte reads what was written distance bytes before it, as a byte-by-byte copy would.
// The source must have 8 readable bytes and the destination MatchCopyOverrun bytes of room
// beyond the match.
inline void CopyMatchWords(std::uint8_t* to, std::size_t distance, unsigned length) {
    const std::uint8_t* from = to - distance;
    std::uint8_t* const end = to + length;
    if (distance >= 16) {
        // Two words before the loop: most matches end within them, so the loop's exit is
        // rarely guessed wrong.
        std::memcpy(to, from, 16);
        std::memcpy(to + 16, from + 16, 16);
        to += 32;
        from += 32;
        while (to < end) {
            std::memcpy(to, from, 16);
            to += 16;
            from += 16;
        }
    } else if (distance >= 8) {
        do {
            std::memcpy(to, from, 8);
            to += 8;
            from += 8;
        } while (to < end);
    } else {
        // A short pattern repeated: its word, stored at whole-pattern steps.
        const std::uint64_t word =
            (ReadLe64(from) & match_copy::PatternMask[distance]) * match_copy::PatternSpread[distance];
        const unsigned step = match_copy::PatternStep[distance];
        do {
            std::memcpy(to, &word, 8);
            to += step;
        } while (to < end);
    }
}

}  // namespace unzip
