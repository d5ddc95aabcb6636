#include "app/text_out.h"

#include <cstdio>

namespace app {

namespace {

// A standard stream; an error stream (one with a stream before it) is written through at
// once, after what that stream holds.
class StandardStream : public TextOut {
public:
    StandardStream(std::FILE* file, std::FILE* before) : file_(file), before_(before) {}

    void Write(std::string_view text) override {
        if (before_) std::fflush(before_);
        std::fwrite(text.data(), 1, text.size(), file_);
        if (before_) std::fflush(file_);
    }
    void Flush() override { std::fflush(file_); }

private:
    std::FILE* file_;
    std::FILE* before_;
};

}  // namespace

TextOut& StandardOutput() {
    static StandardStream out(stdout, nullptr);
    return out;
}

TextOut& StandardError() {
    static StandardStream err(stderr, stdout);
    return err;
}

}  // namespace app
