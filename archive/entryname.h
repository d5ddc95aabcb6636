// Which entry names may be written below a target folder.
#pragma once
#include <string_view>

namespace ziparchive {

// True when name (backslash-separated, as the directory walk gives it) stays inside the
// folder it is extracted into and names something Windows can create there: not empty,
// relative, no drive or stream (":"), no "." or ".." parts (nor other parts made only of
// dots and spaces), no empty parts except the trailing one of a folder entry, no control
// characters or characters that Windows forbids in names, and no device name (CON, NUL,
// COM1, ...), which would open the device instead of a file.
bool IsSafeEntryName(std::string_view name);

}  // namespace ziparchive
