#include "platform/wildcard.h"

namespace plat {

namespace {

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
    if (pattern.size() > 1 && pattern.back() == L'.' && pattern[pattern.size() - 2] != L'.') {
        if (name.find(L'.') != std::wstring_view::npos) return false;
        pattern.remove_suffix(1);
    }
    return MatchFrom(pattern, name);
}

}  // namespace plat
