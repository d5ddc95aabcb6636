// The folders of an output path, made before its file can be created.
#pragma once
#include <string>

namespace unzip {

// Makes every folder of winPath up to its last "\" (all of it when it ends with "\"),
// from its drive's root down. Stops at the first folder that neither exists nor can be
// made. The current directory is left alone.
void MakeFoldersFor(const std::string& winPath);

}  // namespace unzip
