/*
 * Positions are chained by a hash of their first two or three bytes. head_ holds the newest
 * position for each hash, and prev_ links each position to the previous one with the same hash, so
 * a chain runs from nearest to farthest. InsertUpTo must have added every position below pos, and
 * not pos itself, before Find(pos).
 */
#include "support/legacy/match_finder.h"

#include <algorithm>

namespace testsupport {

namespace {
constexpr unsigned HashSize = 1u << 15;
constexpr unsigned MaxChain = 96;
}  // namespace

MatchFinder::MatchFinder(const std::vector<std::uint8_t>& data, unsigned maxDistance,
                         unsigned minLength, unsigned maxLength)
    : data_(data), maxDistance_(maxDistance), minLength_(minLength), maxLength_(maxLength),
      hashBytes_(minLength < 3 ? 2 : 3), head_(HashSize, -1), prev_(data.size(), -1) {}

unsigned MatchFinder::Hash(std::size_t pos) const {
    std::uint32_t h = data_[pos] * 2654435761u ^ data_[pos + 1] * 40503u;
    if (hashBytes_ == 3) h ^= data_[pos + 2] * 97u;
    return (h ^ (h >> 15)) & (HashSize - 1);
}

void MatchFinder::InsertUpTo(std::size_t end) {
    for (; inserted_ < end; ++inserted_) {
        // The last one or two positions cannot be hashed; they are skipped but still counted as
        // inserted.
        if (inserted_ + hashBytes_ > data_.size()) continue;
        unsigned h = Hash(inserted_);
        prev_[inserted_] = head_[h];
        head_[h] = static_cast<std::int64_t>(inserted_);
    }
}

Match MatchFinder::Find(std::size_t pos) const {
    Match best;
    if (pos + minLength_ > data_.size() || pos + hashBytes_ > data_.size()) return best;
    const std::size_t limit = std::min<std::size_t>(maxLength_, data_.size() - pos);
    std::int64_t candidate = head_[Hash(pos)];
    for (unsigned chain = 0; candidate >= 0 && chain < MaxChain; ++chain) {
        const std::size_t distance = pos - static_cast<std::size_t>(candidate);
        // Chains only get farther, so nothing beyond this candidate is in range.
        if (distance > maxDistance_) break;
        std::size_t n = 0;
        while (n < limit && data_[static_cast<std::size_t>(candidate) + n] == data_[pos + n]) ++n;
        // Hash collisions can only shorten n, and the strict > keeps the nearer of two equally
        // long matches.
        if (n > best.length && n >= minLength_ &&
            (!accept_ || accept_(static_cast<unsigned>(n), static_cast<unsigned>(distance)))) {
            best.length = static_cast<unsigned>(n);
            best.distance = static_cast<unsigned>(distance);
            if (n == limit) break;
        }
        candidate = prev_[static_cast<std::size_t>(candidate)];
    }
    return best;
}

}  // namespace testsupport
