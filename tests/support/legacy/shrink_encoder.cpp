#include "support/legacy/shrink_encoder.h"

#include "support/bit_writer.h"

namespace testsupport {
namespace {

constexpr int Escape = 256;
constexpr int FirstFree = 257;
constexpr int CodeLimit = 8192;

class Shrinker {
public:
    Shrinker(const ShrinkOptions& options, ShrinkStats& stats)
        : options_(options), stats_(stats), prefix_(CodeLimit), suffix_(CodeLimit),
          child_(std::size_t(CodeLimit) * 256, 0) {
        for (int c = FirstFree; c < CodeLimit; ++c) prefix_[c] = -(c + 1);
    }

    std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& data) {
        if (data.empty()) return {};
        int w = data[0];
        std::uint8_t start = data[0];
        for (std::size_t pos = 1; pos < data.size(); ++pos) {
            const std::uint8_t b = data[pos];
            int next = child_[Key(w, b)];
            // The code that the decoder defines on reading this string: previous string
            // plus this string's first byte, usable when the two coincide.
            if (!next && prev_ >= 0 && freeHead_ < CodeLimit && w == prev_ && b == start) {
                next = freeHead_;
                ++stats_.selfReferences;
            }
            if (next) {
                w = next;
                continue;
            }
            Emit(w, start);
            w = b;
            start = b;
        }
        Emit(w, start);
        return bits_.Finish();
    }

private:
    static std::size_t Key(int code, std::uint8_t b) { return std::size_t(code) * 256 + b; }

    void Put(int code) { bits_.Put(static_cast<std::uint32_t>(code), codeBits_); }

    void Emit(int code, std::uint8_t firstByte) {
        while (code >= (1 << codeBits_)) {
            Put(Escape);
            Put(1);
            ++codeBits_;
            ++stats_.widenings;
        }
        Put(code);
        ++stats_.codes;
        if (prev_ >= 0 && freeHead_ < CodeLimit) {
            const int c = freeHead_;
            freeHead_ = -prefix_[c];
            prefix_[c] = prev_;
            suffix_[c] = firstByte;
            child_[Key(prev_, firstByte)] = static_cast<std::uint16_t>(c);
            if (c == CodeLimit - 1) stats_.tableFilled = true;
        }
        prev_ = code;
        ++sinceClear_;
        // A clear right after a literal code cannot free the prefix of the code that the
        // decoder defines next.
        const bool due = (options_.clearWhenFull && freeHead_ == CodeLimit) ||
                         (options_.clearEvery && sinceClear_ >= options_.clearEvery);
        if (due && code < Escape) {
            Put(Escape);
            Put(2);
            PartialClear();
            sinceClear_ = 0;
            ++stats_.partialClears;
        }
    }

    // Frees every code in use that no other code has as prefix; all free codes then form
    // one list in increasing order.
    void PartialClear() {
        std::vector<char> inUse(CodeLimit, 0), isPrefix(CodeLimit, 0);
        for (int c = FirstFree; c < CodeLimit; ++c) inUse[c] = prefix_[c] >= 0;
        for (int c = FirstFree; c < CodeLimit; ++c)
            if (inUse[c] && prefix_[c] >= FirstFree) isPrefix[prefix_[c]] = 1;
        int last = 0;
        freeHead_ = CodeLimit;
        for (int c = FirstFree; c < CodeLimit; ++c) {
            if (inUse[c] && isPrefix[c]) continue;
            if (inUse[c] && child_[Key(prefix_[c], suffix_[c])] == c) child_[Key(prefix_[c], suffix_[c])] = 0;
            if (last) prefix_[last] = -c;
            else freeHead_ = c;
            last = c;
        }
        if (last) prefix_[last] = -CodeLimit;
    }

    const ShrinkOptions& options_;
    ShrinkStats& stats_;
    BitWriter bits_;
    unsigned codeBits_ = 9;
    int freeHead_ = FirstFree;
    int prev_ = -1;
    unsigned sinceClear_ = 0;
    std::vector<int> prefix_;  // in use: prefix code; free: negated next free code
    std::vector<std::uint8_t> suffix_;
    std::vector<std::uint16_t> child_;  // (prefix, byte) -> code, 0 for none
};

}  // namespace

std::vector<std::uint8_t> ShrinkEncode(const std::vector<std::uint8_t>& data,
                                       const ShrinkOptions& options, ShrinkStats* stats) {
    ShrinkStats local;
    Shrinker s(options, stats ? *stats : local);
    return s.Encode(data);
}

}  // namespace testsupport
