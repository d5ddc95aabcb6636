// Where the programs' messages go: a standard stream, or a text kept for a message box.
// They print texts and counts alone, so this is all the writing they need; the standard
// streams are written the way the C library writes them, byte for byte.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

class TextOut {
public:
    virtual ~TextOut() = default;
    virtual void Write(std::string_view text) = 0;
    // Hands on at once what has been written (a line that rewrites itself, or one that
    // must come before what goes to the other stream).
    virtual void Flush() {}

    TextOut& operator<<(std::string_view text) {
        Write(text);
        return *this;
    }
    TextOut& operator<<(std::uint64_t count) {
        Write(std::to_string(count));
        return *this;
    }
    // out << EndLine, out << FlushNow.
    TextOut& operator<<(TextOut& (*step)(TextOut&)) { return step(*this); }
};

// The end of a line, handed on at once.
inline TextOut& EndLine(TextOut& out) {
    out.Write("\n");
    out.Flush();
    return out;
}
// What has been written so far, handed on at once.
inline TextOut& FlushNow(TextOut& out) {
    out.Flush();
    return out;
}

// A text kept in memory.
class TextBuffer : public TextOut {
public:
    void Write(std::string_view text) override { text_ += text; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The program's standard output and standard error. Like the C++ streams over them,
// standard error is written through at once, after what standard output holds.
TextOut& StandardOutput();
TextOut& StandardError();

}  // namespace app
