/*
 * Writes and reads the install record, one tab-separated line per fact.
 * InstallRecordWriter::Create writes the header line, each Add call appends one line, and Finish
 * writes the finish mark and closes the file, while Close leaves it without one.
 * ParseInstallRecord reverses this. It checks the header, then matches each line's kind and field
 * count, and turns down the whole record on the first line that does not fit.
 */
#include "app/install_record.h"

#include "app/tab_fields.h"

#include <charconv>

namespace app {

namespace {

// ParseInstallRecord turns down any record whose first line is not exactly this text.
constexpr std::string_view FirstLine = "Kodrix install record 1";
constexpr std::string_view FinishedLine = "finished";
constexpr std::string_view HiveName = "HKCU";

template <typename Number>
bool ParseNumber(std::string_view text, Number& value, int base) {
    // from_chars would fail on empty text anyway; the early return keeps it off the empty range.
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be the number, so "12x" fails because end stops at 'x'; a value out of
    // the type's range also fails.
    return ec == std::errc() && end == text.data() + text.size();
}

std::string Hex8(std::uint32_t value) {
    std::string text(8, '0');
    // The digits fill from the right, four bits at a time, so 0x1a gives "0000001a" with its
    // leading zeros kept.
    for (std::size_t i = text.size(); value != 0; value >>= 4) text[--i] = "0123456789abcdef"[value & 15];
    return text;
}

// "<size>\t<crc>\t<path>"
std::string DigestFields(const RecordedFile& file) {
    return std::to_string(file.Digest.Size) + "\t" + Hex8(file.Digest.Crc) + "\t" + file.Path;
}

// The three fields that DigestFields writes, from a line's fields 1 to 3.
std::optional<RecordedFile> ParseDigestFields(const std::vector<std::string_view>& f) {
    RecordedFile file{std::string(f[3]), {}};
    // The CRC must be exactly eight hex digits. A signed size could parse a leading minus, so a
    // negative size is refused here.
    if (file.Path.empty() || f[2].size() != 8 || !ParseNumber(f[1], file.Digest.Size, 10) || file.Digest.Size < 0 ||
        !ParseNumber(f[2], file.Digest.Crc, 16))
        return std::nullopt;
    return file;
}

}  // namespace

void InstallRecordWriter::Create(std::string_view winPath) {
    file_.Rewrite(winPath);
    file_.WriteLine(FirstLine);
}

void InstallRecordWriter::AddFolder(const std::string& path) { file_.WriteLine("folder\t" + path); }

void InstallRecordWriter::AddFile(const RecordedFile& file) { file_.WriteLine("file\t" + DigestFields(file)); }

void InstallRecordWriter::AddKey(const std::string& path) {
    file_.WriteLine("key\t" + std::string(HiveName) + "\t" + path);
}

void InstallRecordWriter::AddLink(const RecordedFile& link) { file_.WriteLine("link\t" + DigestFields(link)); }

void InstallRecordWriter::Finish() {
    file_.WriteLine(FinishedLine);
    file_.Close();
}

void InstallRecordWriter::Close() { file_.Close(); }

std::optional<InstallRecord> ParseInstallRecord(const std::vector<std::string>& lines) {
    if (lines.empty() || lines.front() != FirstLine) return std::nullopt;
    InstallRecord record;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (record.Finished) return std::nullopt;  // nothing follows the finish mark
        const std::vector<std::string_view> f = TabFields(lines[i]);
        const std::string_view kind = f[0];
        if (kind == FinishedLine && f.size() == 1) {
            record.Finished = true;
        } else if (kind == "folder" && f.size() == 2 && !f[1].empty()) {
            record.Folders.emplace_back(f[1]);
        } else if ((kind == "file" || kind == "link") && f.size() == 4) {
            // This is called only when there are four fields, so f[3] is in range.
            std::optional<RecordedFile> file = ParseDigestFields(f);
            if (!file) return std::nullopt;
            (kind == "file" ? record.Files : record.Links).push_back(std::move(*file));
        } else if (kind == "key" && f.size() == 3 && f[1] == HiveName && !f[2].empty()) {
            record.Keys.emplace_back(f[2]);
        } else {
            return std::nullopt;
        }
    }
    return record;
}

}  // namespace app
