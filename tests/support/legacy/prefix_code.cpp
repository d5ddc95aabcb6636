/*
 * Huffman lengths are built from weights and flattened until they fit a bit limit. Canonical codes
 * are then assigned from the lengths, and ReverseBits turns them around for writers that send the
 * lowest bit first.
 */
#include "support/legacy/prefix_code.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace testsupport {
namespace {

std::vector<unsigned> HuffmanLengths(const std::vector<std::uint64_t>& weights) {
    const std::size_t n = weights.size();
    if (n == 1) return {1};
    std::vector<std::size_t> parent(2 * n - 1, 0);
    using Node = std::pair<std::uint64_t, std::size_t>;
    // A min-heap on (weight, index), so equal weights merge in index order and the lengths are
    // reproducible.
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> queue;
    for (std::size_t i = 0; i < n; ++i) queue.push({weights[i], i});
    std::size_t next = n;
    while (queue.size() > 1) {
        Node a = queue.top();
        queue.pop();
        Node b = queue.top();
        queue.pop();
        parent[a.second] = parent[b.second] = next;
        queue.push({a.first + b.first, next++});
    }
    std::vector<unsigned> depth(2 * n - 1, 0);
    // Internal nodes are numbered in creation order, so every parent has a larger index than its
    // children. The root 2n - 2 keeps depth 0, and the loop starts at 2n - 3.
    for (std::size_t i = 2 * n - 2; i-- > 0;) depth[i] = depth[parent[i]] + 1;
    return std::vector<unsigned>(depth.begin(), depth.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

std::vector<unsigned> LimitedCodeLengths(std::vector<std::uint64_t> weights, unsigned maxBits) {
    for (auto& w : weights) w = std::max<std::uint64_t>(w, 1);
    for (;;) {
        std::vector<unsigned> lengths = HuffmanLengths(weights);
        // Otherwise the weights are halved with the low bit kept, so none falls to zero; repeated
        // rounds bring them all to 1, a balanced tree.
        if (*std::max_element(lengths.begin(), lengths.end()) <= maxBits) return lengths;
        // Flatten the weights until the tree is shallow enough.
        for (auto& w : weights) w = (w >> 1) | 1;
    }
}

std::vector<std::uint32_t> CanonicalCodes(const std::vector<unsigned>& lengths) {
    unsigned maxLen = *std::max_element(lengths.begin(), lengths.end());
    std::vector<std::uint32_t> count(maxLen + 1, 0), next(maxLen + 2, 0);
    for (unsigned l : lengths)
        if (l) ++count[l];
    count[0] = 0;  // unused symbols take no code
    std::uint32_t code = 0;
    for (unsigned l = 1; l <= maxLen; ++l) {
        // Lengths {2, 1, 3, 3} give first codes 0, 2 and 6 for lengths 1, 2 and 3, so the symbols
        // get 10, 0, 110 and 111.
        code = (code + count[l - 1]) << 1;
        next[l] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) codes[s] = next[lengths[s]]++;
    return codes;
}

std::uint32_t ReverseBits(std::uint32_t code, unsigned length) {
    std::uint32_t r = 0;
    for (unsigned i = 0; i < length; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

}  // namespace testsupport
