// Recognising a ZIP archive (plain, or appended to a DOS/Windows executable), finding
// its central directory and walking the entries. A walk's whole state is its DirectoryWalk.
#pragma once
#include <cstdint>
#include <string_view>

#include "archive/directory_walk.h"
#include "platform/file.h"
#include "platform/io_error.h"

namespace ziparchive {

// True when the file is a ZIP archive or an executable with one appended. Leaves the
// process's current directory as it was.
bool DetectArchive(std::string_view path);

// Loads the directory into the walk and reads the first entry: a WalkResult. Raises
// plat::IoError only when the file's size cannot be taken.
int OpenFirstEntry(std::string_view path, DirectoryWalk& walk);
// Reads the next entry: a WalkResult. Any non-zero result has released the directory.
int ReadNextEntry(DirectoryWalk& walk);
// Releases the directory (and the kept archive file). Harmless on a closed walk.
void CloseDirectory(DirectoryWalk& walk);

}  // namespace ziparchive
