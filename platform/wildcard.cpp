/*
 * Matches case-folded wide names against Windows wildcard patterns, and splits search patterns
 * into a folder and a name. MatchWildcard takes care of the whole-pattern cases, "*.*" and a
 * trailing single dot, and hands the rest to the recursive MatchFrom. SplitSearchPattern resolves
 * the folder part through FullWindowsPath.
 */
#include "platform/wildcard.h"

#include "platform/winpath.h"

namespace plat {

namespace {

// A run of stars collapses into one, which then tries every suffix of the name, shortest skip
// first. For "a*b" against "axxb", the star succeeds once it has taken "xx".
bool MatchFrom(std::wstring_view p, std::wstring_view n) {
    while (!p.empty()) {
        const wchar_t c = p.front();
        if (c == L'*') {
            while (!p.empty() && p.front() == L'*') p.remove_prefix(1);
            if (p.empty()) return true;
            for (std::size_t k = 0; k <= n.size(); ++k)
                if (MatchFrom(p, n.substr(k))) return true;
            return false;
        }
        if (c == L'.' && p == L".*" && n.empty()) return true;  // "name.*" matches "name"
        if (n.empty()) {
            // Question marks may match nothing at the end of the name.
            while (!p.empty() && p.front() == L'?') p.remove_prefix(1);
            return p.empty();
        }
        if (c != L'?' && c != n.front()) return false;
        p.remove_prefix(1);
        n.remove_prefix(1);
    }
    return n.empty();
}

}  // namespace

bool MatchWildcard(std::wstring_view pattern, std::wstring_view name) {
    if (pattern == L"*.*") return true;
    // A pattern ending in one dot, but not "..", accepts only dotless names and is matched without
    // that dot, so "*." keeps "readme" and rejects "a.txt".
    if (pattern.size() > 1 && pattern.back() == L'.' && pattern[pattern.size() - 2] != L'.') {
        if (name.find(L'.') != std::wstring_view::npos) return false;
        pattern.remove_suffix(1);
    }
    return MatchFrom(pattern, name);
}

std::optional<SearchPattern> SplitSearchPattern(std::string_view pattern) {
    const std::size_t cut = pattern.find_last_of("\\/:");
    std::string name(cut == std::string_view::npos ? pattern : pattern.substr(cut + 1));
    std::string folderPart(cut == std::string_view::npos ? std::string_view(".") : pattern.substr(0, cut + 1));
    if (name.empty()) return std::nullopt;
    if (folderPart.back() == ':') folderPart += '.';  // "C:*.*": the current folder of C:
    auto folder = FullWindowsPath(folderPart);
    if (!folder) return std::nullopt;
    return SearchPattern{std::move(*folder), std::move(name)};
}

}  // namespace plat
