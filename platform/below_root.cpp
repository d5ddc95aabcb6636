#include "platform/below_root.h"

#include "platform/host_failure.h"
#include "platform/pathtext.h"
#include "platform/winpath.h"

namespace plat {

namespace {

// Without a trailing backslash, except for a drive's root ("C:\").
std::string WithoutTrailingSlash(std::string path) {
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

// The part of path below root ("" for root itself), or nullopt when it is not below.
std::optional<std::string_view> PartBelow(const std::string& root, const std::string& path) {
    if (path.size() < root.size()) return std::nullopt;
    if (!SameIgnoringCase(std::string_view(path).substr(0, root.size()), root)) return std::nullopt;
    std::string_view rest = std::string_view(path).substr(root.size());
    if (rest.empty()) return rest;
    if (root.back() != '\\' && rest.front() != '\\') return std::nullopt;  // "C:\ab" is not below "C:\a"
    return rest;
}

}  // namespace

std::optional<PathBelowRoot> ResolveBelow(std::string_view root, std::string_view winPath) {
    const auto fullRoot = FullWindowsPath(root);
    const auto fullPath = FullWindowsPath(winPath);
    if (!fullRoot || !fullPath) {
        NoteUnresolved(fullRoot ? winPath : root);
        return std::nullopt;
    }
    PathBelowRoot result{WithoutTrailingSlash(*fullRoot), {}};
    const std::string pathText = WithoutTrailingSlash(*fullPath);
    const auto below = PartBelow(result.Root, pathText);
    if (!below) {
        NoteHostFailure(winPath, "not below " + result.Root);
        return std::nullopt;
    }
    for (const std::string_view part : SplitPath(*below)) result.Parts.emplace_back(part);
    return result;
}

}  // namespace plat
