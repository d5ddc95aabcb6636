// Reading back the installer's own text files (the uninstall log, the install record):
// Windows-1250 lines, each ending with CR LF, the last one included.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class LinesResult {
    Ok,
    Missing,     // no such file
    Unreadable,  // it cannot be opened or read (a folder in its place, no access)
    Damaged,     // too large, a zero byte, a lone CR or LF, or a last line without CR LF
};

struct TextLines {
    LinesResult Result = LinesResult::Missing;
    std::vector<std::string> Lines;
};

// The file's lines; nothing is kept unless the whole file is well formed. Files over
// maxBytes are Damaged without being read whole.
TextLines ReadTextLines(std::string_view winPath, std::size_t maxBytes);

}  // namespace app
