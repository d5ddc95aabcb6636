// Folder making for output paths: the path is walked part by part from its drive's
// root, each missing folder is made, and the current directory is put back afterwards.
#pragma once
#include <string>

namespace unzip {

// Splits a path in place at separator; given a path it starts a new split and answers
// its first part, given nullptr the following part; nullptr when the path is used up.
// Empty parts are skipped.
char* NextPathPart(char* path, char separator);
// Makes path the process's current directory; answers the I/O result.
int EnterFolder(const char* path);
// Makes one folder; answers the I/O result.
int MakeFolder(const char* path);
// Makes every folder of winPath up to its last "\" (all of it when it ends with "\").
// Stops at the first part that can neither be entered nor made. The current directory
// is the same afterwards.
void MakeFoldersFor(const std::string& winPath);

}  // namespace unzip
