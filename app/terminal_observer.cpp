/*
 * Prints the unattended install's events for a terminal, turning their Windows-1250 text into
 * UTF-8. In live mode one line is redrawn in place with a carriage return and an erase-line
 * sequence, at most once per RedrawInterval. Otherwise each new item gets a line of its own.
 * linePending_ marks a live line on screen, so EndProgress wipes it before any status, error or
 * withdrawal text. Widths are counted in UTF-8 characters, one column each.
 */
#include "app/terminal_observer.h"

#include <algorithm>
#include <cstdlib>

#include "app/error_box.h"
#include "app/safety_texts.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace app {

namespace {

std::string Utf8(const std::string& cp1250) { return plat::Cp1250ToUtf8(cp1250); }

// The terminal's width as the shell tells it; 80 when it does not.
int ColumnsFromEnvironment() {
    // Unset, unparsable (strtol gives 0) or outside 20 to 10000 gives 80.
    const char* columns = std::getenv("COLUMNS");
    const long width = columns ? std::strtol(columns, nullptr, 10) : 0;
    return width >= 20 && width <= 10000 ? static_cast<int>(width) : 80;
}

// A character of UTF-8 text takes one column: its continuation bytes take none.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The first or the last count characters of text.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    // Stops at the lead byte of character count+1, so only whole characters are kept: "żab" with
    // count 1 stops at byte 2, giving "ż".
    for (std::size_t seen = 0; end < text.size(); ++end)
        if (StartsCharacter(text[end]) && seen++ == count) break;
    return text.substr(0, end);
}
std::string LastCharacters(const std::string& text, std::size_t count) {
    std::size_t begin = text.size();
    // Steps back until count lead bytes are passed, so begin always sits on a character's first
    // byte.
    for (std::size_t seen = 0; begin > 0 && seen < count;)
        if (StartsCharacter(text[--begin])) ++seen;
    return text.substr(begin);
}

}  // namespace

std::string TerminalPath(const std::string& winPath) {
    std::string text = Utf8(winPath);
    // The host form is added only when the drive table gives one that differs.
    if (auto host = plat::ToHostPath(winPath); host && *host != winPath) text += "  (" + *host + ")";
    return text;
}

TerminalObserver::TerminalObserver(TextOut& out, TextOut& err, const Options& options)
    : Columns(ColumnsFromEnvironment()), out_(out), err_(err), live_(options.LiveProgress),
      verbose_(options.Verbose) {}

void TerminalObserver::Pump(const std::string& currentItem) {
    if (unpacking_) ShowItem(currentItem);
}

void TerminalObserver::EndProgress() {
    if (linePending_) out_ << "\r\033[K";
    linePending_ = false;
    shownLine_.clear();
}

void TerminalObserver::StatusChanged(const std::string& text) {
    // Any status ends the unpacking, so later Pump calls draw nothing; a status equal to the shown
    // one is not printed again.
    unpacking_ = false;  // the unpacking ends with the next status
    if (text == shownStatus_) return;
    shownStatus_ = text;
    EndProgress();
    out_ << Utf8(shownStatus_) << EndLine;
}

void TerminalObserver::ProgressChanged(const std::string& folder) {
    unpacking_ = false;
    if (live_ || verbose_) ShowItem(folder);
}

void TerminalObserver::DriveSearched(const std::string& root, std::uint64_t folders) {
    if (live_) return;  // the live line has shown the search
    out_ << "  " << Utf8(root) << "  " << folders << (folders == 1 ? " folder" : " folders") << " searched\n";
}

void TerminalObserver::InstallFailed(const std::string& message) {
    EndProgress();
    // Standard output is flushed first, so its lines come before the error text when both streams
    // share a screen.
    out_.Flush();
    err_ << "kodrix-setup: " << Utf8(ErrorBoxText(message)) << "\n";
    if (ShowDetail) ShowDetail();
}

void TerminalObserver::ChangesWithdrawn(const std::vector<LeftBehind>& left) {
    EndProgress();
    out_.Flush();
    if (left.empty()) {
        err_ << "kodrix-setup: " << Utf8(text::Withdrawn) << "\n";
        return;
    }
    err_ << "kodrix-setup: " << Utf8(text::NotAllWithdrawn) << "\n";
    for (const LeftBehind& item : left) err_ << "  " << TerminalPath(item.Path) << ": " << Utf8(item.Reason) << "\n";
}

void TerminalObserver::ShowItem(const std::string& item) {
    if (item.empty()) return;
    if (!live_) {
        // Off a terminal, an item repeated on consecutive calls prints once.
        if (item == shownItem_) return;
        shownItem_ = item;
        out_ << "  " << Utf8(item) << "\n";
        return;
    }
    std::string line = LiveLine(item);
    if (line == shownLine_) return;
    // The first line after a status is drawn at once; later ones wait their turn.
    const Clock::time_point now = Now();
    // A skipped item is not remembered: the next call after the interval draws whatever is current
    // then.
    if (linePending_ && now - drawnAt_ < RedrawInterval) return;
    out_ << "\r\033[K" << line << FlushNow;
    shownLine_ = std::move(line);
    drawnAt_ = now;
    linePending_ = true;
}

// "  42%  57/129  C:\Kodrixv2.5\Help\index.htm", the path shortened at its start to fit.
std::string TerminalObserver::LiveLine(const std::string& item) const {
    std::string head;
    if (Progress) {
        const InstallProgress progress = Progress();
        // Permille is clamped to 0..1000, then truncated to a right-aligned percent: 425 gives "
        // 42%".
        const std::string percent = std::to_string(std::clamp(progress.Permille, 0, 1000) / 10);
        head = "  " + std::string(3 - percent.size(), ' ') + percent + "%  " + std::to_string(progress.Entries) + "/" +
               std::to_string(progress.TotalEntries);
    }
    const std::string shown = Utf8(item);
    const std::size_t limit = static_cast<std::size_t>(std::max(Columns - 1, 1));
    std::string line = head + "  " + shown;
    if (Characters(line) <= limit) return line;
    const std::size_t fixed = Characters(head) + 5;  // the gap and "..."
    // With Columns 40 and a 14-character head, limit is 39 and fixed is 19, so the path keeps its
    // last 20 characters.
    if (fixed < limit) return head + "  ..." + LastCharacters(shown, limit - fixed);
    // When the head leaves no room even for the dots, the line itself is cut at the limit.
    return FirstCharacters(line, limit);
}

}  // namespace app
