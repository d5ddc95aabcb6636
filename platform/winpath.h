// Windows paths over a table of drives.
//
// Everything above the platform layer speaks Windows paths: a drive letter, backslashes,
// case-insensitive names, bytes in the Windows-1250 code page. Here they meet the host:
// each drive letter maps to a host folder, and a path resolves component by component,
// matching existing names case-insensitively (an exact match wins).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// --- Drive table -------------------------------------------------------------------
// A drive letter's place in the table: 0 for A (either case) to 25 for Z, -1 for
// anything else.
int DriveIndex(char letter);
// Letter is 'A'..'Z' (either case accepted); hostRoot is a host folder (UTF-8).
void MapDrive(char letter, std::string hostRoot);
void UnmapDrive(char letter);
void ClearDrives();
// Host folder of a drive, or nullopt when the letter is not mapped.
std::optional<std::string> DriveHostRoot(char letter);

// --- Process current directory ----------------------------------------------------
// The process keeps its own current directory as a Windows path ("C:\" or "C:\dir",
// no trailing backslash except at a root). Relative paths resolve against it.
std::string GetCurrentDir();
// Makes winPath the current directory; answers the I/O result (IoPathNotFound when the
// folder does not exist).
int SetCurrentDir(std::string_view winPath);
// Until SetCurrentDir is called the current directory follows the host's working folder
// through the drive table ("C:\" when no drive covers it); this returns to that state.
void ResetCurrentDir();

// --- Resolution --------------------------------------------------------------------
// Full Windows path: drive-relative, rooted and relative forms completed against the
// current directory, "." and ".." parts folded, trailing dots and spaces of each name
// dropped (as Windows does), "/" taken for "\". A trailing backslash stays. A drive-
// relative path ("D:x") on another drive than the current one starts at that drive's
// root. Nullopt for an empty or malformed path (a UNC name, a character that Windows
// forbids in names: control characters, <, >, ", |, or ":" past the drive).
std::optional<std::string> FullWindowsPath(std::string_view winPath);
// Host path (UTF-8) for a Windows path. Existing components are matched
// case-insensitively; the rest are taken as written. Nullopt when the drive is not
// mapped or the path is malformed.
std::optional<std::string> ToHostPath(std::string_view winPath);
// Windows path for a host path, through the mapped drive whose root is the longest
// prefix of it (for example Z: for "/"). Nullopt when no drive covers it.
std::optional<std::string> FromHostPath(std::string_view hostPath);

// --- Folders -----------------------------------------------------------------------
int MakeDir(std::string_view winPath);  // one folder; I/O result
// Removes one empty folder; answers the I/O result: IoFolderNotEmpty when something is
// still in it, IoPathNotFound when nothing is at the path or a file is, IoLinkRefused for
// a symbolic link (on Windows also a junction), which is neither followed nor removed,
// and IoAccessDenied for a drive's root. A failure is noted for LastHostFailure.
int RemoveDir(std::string_view winPath);
// True when the path names an existing folder (a link to a folder counts).
bool FolderExists(std::string_view winPath);

}  // namespace plat
