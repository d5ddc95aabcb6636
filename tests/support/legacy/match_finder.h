// Greedy longest-match search over hash chains, for the test encoders.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

struct Match {
    unsigned length = 0;  // 0: no match
    unsigned distance = 0;
};

class MatchFinder {
public:
    // Matches of minLength to maxLength bytes at distances 1 to maxDistance.
    MatchFinder(const std::vector<std::uint8_t>& data, unsigned maxDistance, unsigned minLength,
                unsigned maxLength);
    // Further rule on (length, distance) for formats that cannot code every pair.
    void SetFilter(std::function<bool(unsigned, unsigned)> accept) { accept_ = std::move(accept); }
    // Longest match at pos against earlier positions (all of them inserted).
    Match Find(std::size_t pos) const;
    // Makes positions up to end - 1 available as match sources.
    void InsertUpTo(std::size_t end);

private:
    unsigned Hash(std::size_t pos) const;

    const std::vector<std::uint8_t>& data_;
    unsigned maxDistance_, minLength_, maxLength_;
    unsigned hashBytes_;
    std::function<bool(unsigned, unsigned)> accept_;
    std::vector<std::int64_t> head_;
    std::vector<std::int64_t> prev_;
    std::size_t inserted_ = 0;
};

}  // namespace testsupport
