#include "app/text_out.h"

#include <cstdio>

namespace app {

namespace {

class StandardStream : public TextOut {
public:
    // before: the stream whose text must come first (standard output, for standard error).
    StandardStream(std::FILE* file, std::FILE* before, bool unbuffered)
        : file_(file), before_(before), unbuffered_(unbuffered) {}

    void Write(std::string_view text) override {
        if (before_) std::fflush(before_);
        std::fwrite(text.data(), 1, text.size(), file_);
        if (unbuffered_) std::fflush(file_);
    }
    void Flush() override { std::fflush(file_); }

private:
    std::FILE* file_;
    std::FILE* before_;
    bool unbuffered_;
};

}  // namespace

TextOut& StandardOutput() {
    static StandardStream out(stdout, nullptr, false);
    return out;
}

TextOut& StandardError() {
    static StandardStream err(stderr, stdout, true);
    return err;
}

}  // namespace app
