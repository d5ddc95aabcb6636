// Recognising a ZIP archive (plain, or appended to a DOS/Windows executable), finding
// its central directory and walking the entries. A walk's whole state is its ZipEntry.
#pragma once
#include <cstdint>
#include <string_view>

#include "archive/packdefs.h"
#include "platform/file.h"
#include "platform/io_error.h"

namespace ziparchive {

// True when the file is a ZIP archive or an executable with one appended. Leaves the
// process's current directory as it was.
bool DetectArchive(std::string_view path);

// Loads the directory into entry and reads the first entry: a WalkResult. Raises
// plat::IoError only when the file's size cannot be taken.
int OpenFirstEntry(std::string_view path, ZipEntry& entry);
// Reads the next entry: a WalkResult. Any non-zero result has released the directory.
int ReadNextEntry(ZipEntry& entry);
// Releases the directory (and the kept archive file). Harmless on a closed record.
void CloseDirectory(ZipEntry& entry);

}  // namespace ziparchive
