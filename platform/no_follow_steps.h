// What making folders without following links (no_follow.cpp) needs of each host: a host
// folder, one step down to a named child without going through a link, and making one.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat::nofollow {

// A path as the host's file functions take it.
#ifdef _WIN32
using HostPath = std::wstring;
#else
using HostPath = std::string;
#endif

enum class Kind { Missing, Folder, Link, Other };

// The host folder of a full Windows path; nullopt when no drive covers it.
std::optional<HostPath> HostFolderOf(std::string_view winPath);
// Moves host to its child named name (Windows-1250; where the host's names tell letter
// case apart, an existing child that differs only in case) and answers what that child is,
// a link never followed.
Kind StepDown(HostPath& host, const std::string& name);
Kind KindOf(const HostPath& host);
// Makes the folder host, which does not follow a link either; 0, or the host's error.
int MakeFolder(const HostPath& host);
// Reading the host's error of MakeFolder.
bool AlreadyExists(int error);
int IoResultOfMakeFailure(int error);
// The host's error to note for a name that is a file where a folder should be.
int NotAFolderError();

}  // namespace plat::nofollow
