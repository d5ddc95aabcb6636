#include "app/case_fold.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

// Windows-1250's capital letters and their small ones: A to Z, and above 0x7F the pairs
// Š š, Ś ś, Ť ť, Ž ž, Ź ź, Ł ł, Ą ą, Ş ş, Ż ż, Ľ ľ and the block 0xC0 to 0xDE (but ×).
constexpr std::array<unsigned char, 256> LowerTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<unsigned char>(c + 0x20);
    for (int c : {0x8A, 0x8C, 0x8D, 0x8E, 0x8F}) table[c] = static_cast<unsigned char>(c + 0x10);
    table[0xA3] = 0xB3;
    table[0xA5] = 0xB9;
    table[0xAA] = 0xBA;
    table[0xAF] = 0xBF;
    table[0xBC] = 0xBE;
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) table[c] = static_cast<unsigned char>(c + 0x20);
    return table;
}

constexpr std::array<unsigned char, 256> Lower = LowerTable();

}  // namespace

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = static_cast<char>(Lower[static_cast<unsigned char>(c)]);
    return folded;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

void AddUniquePath(std::vector<std::string>& paths, std::string path) {
    if (std::none_of(paths.begin(), paths.end(), [&](const std::string& p) { return SameIgnoringCase(p, path); }))
        paths.push_back(std::move(path));
}

std::vector<std::string> OutermostFirst(std::vector<std::string> paths) {
    const auto depth = [](const std::string& p) { return std::count(p.begin(), p.end(), '\\'); };
    std::stable_sort(paths.begin(), paths.end(), [&](const std::string& a, const std::string& b) { return depth(a) < depth(b); });
    return paths;
}

}  // namespace app
