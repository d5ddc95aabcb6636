// The uninstall log "uninstall.dat": Windows-1250 lines ending with CR LF. Line 1 is the
// configuration key, lines 2 to 7 the six fixed shortcut paths below the Windows folder,
// then everything the extraction created, last first. The product's uninstall program
// reads this format.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace app {

// The most a log can hold: 7 head lines and 3000 names of up to 259 characters.
inline constexpr std::size_t MaxLogBytes = 7 * 300 + 3000 * (259 + 2);

// A text file open for writing; every line is written through at once and its result
// tested, so a failure raises the runtime's I/O error at the line that failed.
class TextFile {
public:
    // Creates or replaces the file. Raises plat::IoError.
    void Rewrite(std::string_view winPath);
    void WriteLine(std::string_view line);  // line + CR LF; raises plat::IoError
    void Close();                           // raises plat::IoError
    bool IsOpen() const { return file_.IsOpen(); }

private:
    plat::File file_;
};

// Lines 1 to 7. winDir: the Windows folder in upper case with a closing backslash.
std::array<std::string, 7> UninstallHeadLines(const std::string& winDir);

}  // namespace app
