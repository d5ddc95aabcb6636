// Where a Windows path lies relative to a root folder, for writes that must stay below
// it (see no_follow.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct PathBelowRoot {
    std::string Root;                // the root's full path, without a trailing backslash
    std::vector<std::string> Parts;  // the components of the path below it, in order
};

// Both paths made full and compared ignoring case; nullopt, with the failure noted for
// LastHostFailure, when either is malformed or winPath does not lie below root.
std::optional<PathBelowRoot> ResolveBelow(std::string_view root, std::string_view winPath);

// Whether two Windows-1250 paths name the same thing but for case: the backend's own
// folding, as its file system does it.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace plat
