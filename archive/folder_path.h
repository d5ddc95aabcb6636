// Making a folder path without touching the process's current directory.
#pragma once
#include <string_view>

namespace ziparchive {

// Creates the folder path (ending with "\") and every missing folder above it; failures
// are left for the caller to notice.
void MakeFolderPath(std::string_view path);

}  // namespace ziparchive
