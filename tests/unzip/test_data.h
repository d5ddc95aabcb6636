// Deterministic test contents: text, binary, runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace unzip_test {

enum class Content { Text, Binary, Runs };

// A generator seeded from seed appends whole pieces until size is reached. Because a piece can
// overshoot, the result is cut back to exactly size. Equal arguments always give equal bytes.
inline std::vector<std::uint8_t> MakeContent(Content kind, std::size_t size, std::uint32_t seed = 1) {
    static const char* const words[] = {"the ", "installer ", "writes ", "folder ", "entry ", "of ",
                                        "archive ", "Kodrix ", "data\r\n", "and ", "window ", "a "};
    std::vector<std::uint8_t> out;
    out.reserve(size);
    std::uint32_t x = seed * 2654435761u + 1;
    auto next = [&] { return x = x * 1664525u + 1013904223u; };
    while (out.size() < size) {
        switch (kind) {
            case Content::Text: {
                // Bits 16 and up of the state pick one of the twelve words.
                const std::string w = words[(next() >> 16) % 12];
                out.insert(out.end(), w.begin(), w.end());
                break;
            }
            case Content::Binary:
                // Mostly noise with some repeated records.
                if ((next() >> 20) % 8 == 0 && out.size() > 300) {
                    const std::size_t from = out.size() - 1 - (next() >> 8) % 300;
                    for (int k = 0; k < 20; ++k) out.push_back(out[from + k % 10]);
                } else {
                    out.push_back(static_cast<std::uint8_t>(next() >> 24));
                }
                break;
            case Content::Runs:
                // A run of 1 to 600 equal bytes, each value taken from the top four bits of the
                // state (0 to 15).
                out.insert(out.end(), 1 + (next() >> 16) % 600, static_cast<std::uint8_t>(next() >> 28));
                break;
        }
    }
    out.resize(size);
    return out;
}

}  // namespace unzip_test
