/*
 * Reads a whole file into memory and splits it into lines that each end with CR LF, sorting
 * failures into missing, unreadable or damaged. Not-found and path-not-found open errors give
 * Missing; other open errors, a failed size query or a short read give Unreadable; an oversized
 * file or any malformed line gives Damaged.
 */
#include "app/text_lines.h"

#include "platform/file.h"
#include "platform/io_error.h"

namespace app {

namespace {

std::vector<std::string> SplitLines(std::string_view bytes, bool& wellFormed) {
    std::vector<std::string> lines;
    // Requiring the final CR LF before the loop means every find inside it succeeds, so end is
    // never npos.
    wellFormed = bytes.empty() || bytes.ends_with("\r\n");
    while (wellFormed && !bytes.empty()) {
        const std::size_t end = bytes.find("\r\n");
        const std::string_view line = bytes.substr(0, end);
        // A lone CR or LF, or a zero byte, inside a line marks damage: "a\rb\r\n" yields the line
        // "a\rb" and the loop stops after it.
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) wellFormed = false;
        lines.emplace_back(line);
        bytes.remove_prefix(end + 2);
    }
    return lines;
}

}  // namespace

TextLines ReadTextLines(std::string_view winPath, std::size_t maxBytes) {
    TextLines text;
    plat::File file;
    if (const int rc = file.OpenRead(winPath)) {
        text.Result = rc == plat::IoFileNotFound || rc == plat::IoPathNotFound ? LinesResult::Missing
                                                                               : LinesResult::Unreadable;
        return text;
    }
    std::int64_t size = 0;
    if (file.Size(size) != plat::IoOk) {
        text.Result = LinesResult::Unreadable;
        return text;
    }
    if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) {
        text.Result = LinesResult::Damaged;
        return text;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    if (file.Read(bytes.data(), bytes.size(), got) != plat::IoOk || got != bytes.size()) {
        text.Result = LinesResult::Unreadable;
        return text;
    }
    bool wellFormed = false;
    std::vector<std::string> lines = SplitLines(bytes, wellFormed);
    text.Result = wellFormed ? LinesResult::Ok : LinesResult::Damaged;
    if (wellFormed) text.Lines = std::move(lines);
    return text;
}

}  // namespace app
