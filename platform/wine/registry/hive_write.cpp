// Saving a file: the preamble, then every section in order. A section whose key was never
// opened is written from the file's text as it was; the others line by line, the changed
// values (and the key line and #time of a changed key) written anew.
#include "platform/wine/registry/format.h"
#include "platform/wine/registry/hive.h"
#include "platform/wine/registry/lines.h"

namespace plat::reg {
namespace {

// Pieces handed on in blocks of about this size.
constexpr std::size_t kBlock = 1 << 20;

class Output {
public:
    // openEnd: the end of the file's text when its last line would take the next one along
    // (hex data that goes on); a line that changes nothing goes between them then.
    Output(const std::function<void(std::string_view)>& put, const char* openEnd) : put_(put), openEnd_(openEnd) {}

    // Only the last line of a file may lack its line end; whatever follows it is new.
    void Put(std::string_view piece) {
        if (piece.empty()) return;
        if (started_ && last_ != '\n') Append("\n");
        if (afterOpenEnd_) Append(kStopLine);
        Append(piece);
        started_ = true;
        last_ = piece.back();
        afterOpenEnd_ = piece.data() + piece.size() == openEnd_;
    }
    void Flush() {
        if (!buffer_.empty()) put_(buffer_);
        buffer_.clear();
    }

private:
    // Joined to hex data, it ends the data without making it valid.
    static constexpr std::string_view kStopLine = ";\n";

    void Append(std::string_view piece) {
        if (buffer_.size() + piece.size() > kBlock) Flush();
        if (piece.size() >= kBlock)
            put_(piece);
        else
            buffer_ += piece;
    }

    const std::function<void(std::string_view)>& put_;
    const char* openEnd_;
    std::string buffer_;
    bool started_ = false;
    bool afterOpenEnd_ = false;
    char last_ = 0;
};

}  // namespace

void Hive::Write(const std::function<void(std::string_view)>& put) {
    PlaceNewSections();
    Output out(put, openEnd_ ? text_.data() + text_.size() : nullptr);
    out.Put(preamble_);
    for (const Key* key : sections_) {
        if (!key->contents_) {
            out.Put(key->Lead());
            out.Put(key->KeyLine());
            out.Put(key->Body());
            continue;
        }
        const KeyContents& contents = *key->contents_;
        out.Put(key->section_ ? key->Lead() : "\n");
        if (key->changed_) {
            const std::string_view path = key->section_ ? key->KeyLine().substr(0, key->pathSize_) : contents.path;
            out.Put(std::string(path) + KeyLineTime(contents.modified) + "\n");
        } else {
            out.Put(key->KeyLine());
        }
        for (const BodyLine& line : contents.body) {
            if (line.value)
                out.Put(line.value->raw.empty() ? FormatValue(line.value->name, line.value->type, line.value->data)
                                                : line.value->raw);
            else if (key->changed_ && line.raw.starts_with(kTimeTag))
                out.Put(TimeLine(contents.modified));
            else
                out.Put(line.raw);
        }
    }
    out.Flush();
}

std::string Hive::Serialize() {
    std::string text;
    text.reserve(text_.size() + 4096);
    Write([&text](std::string_view piece) { text += piece; });
    return text;
}

}  // namespace plat::reg
