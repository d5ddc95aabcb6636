// The line level of a registry file: lines with their line ends, blank lines, value lines
// with their continuation lines, and the times that key lines and #time lines carry.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::reg {

inline constexpr std::string_view kTimeTag = "#time=";

// The lines of a text, each with its line end; the last one may lack it.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool Done() const { return pos_ == text_.size(); }
    std::size_t Pos() const { return pos_; }
    std::string_view Next() {
        const std::size_t end = text_.find('\n', pos_);
        const std::size_t next = end == std::string_view::npos ? text_.size() : end + 1;
        const std::string_view line = text_.substr(pos_, next - pos_);
        pos_ = next;
        return line;
    }
    std::string_view Since(std::size_t start) const { return text_.substr(start, pos_ - start); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The line without its line end.
std::string_view Content(std::string_view line);
bool IsBlank(std::string_view line);
// Whether the line ends in a backslash (spaces and tabs after it aside): it may go on.
bool MayContinue(std::string_view content);

// The value line just taken from lines (which started at lineStart), with the lines that
// continue its hex data: its name, its data text joined from all of them, and all of them
// as read. False when the line is no value line (nothing more is taken then).
bool ReadValueLines(LineReader& lines, std::size_t lineStart, std::u16string& name, std::string& data,
                    std::string_view& raw);
// Whether joined data would take the next line too, were there one.
bool WantsNextLine(std::string_view data);

// FILETIME of the seconds after a key line's path, and of a #time line's hex digits.
std::uint64_t KeyLineFileTime(std::string_view rest);
std::uint64_t TimeTagFileTime(std::string_view hex);

}  // namespace plat::reg
