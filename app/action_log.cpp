/*
 * Writes a timestamped action log as UTF-8 text with CR LF line ends. Open creates the file,
 * writes the byte order mark and flushes it at once, so a file that cannot be written is reported
 * before any action. Write splits its text at line breaks and gives every piece the same stamp,
 * then flushes. Put is the only writer, and its sticky failed_ flag silences every later write.
 * DefaultLogName builds a new file's name from the local date and time.
 */
#include "app/action_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/host_file.h"
#include "platform/textcodec.h"

namespace app {

namespace {

// Written once by Open, before any line, so that a viewer reads the file as UTF-8.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// If the conversion fails, the zero-initialised struct is returned instead.
std::tm LocalNow(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (const std::tm* converted = std::localtime(&seconds)) local = *converted;
    return local;
}

// "2026-12-15 14:25:03.127"
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::tm local = LocalNow(now);
    // Only the millisecond part of the current second, 0 to 999.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // Adding 1000 and dropping the first digit pads to three digits: 7 gives "1007", then "007".
    return std::string(text) + "." + std::to_string(1000 + millis).substr(1);
}

}  // namespace

std::string ActionLog::Open(const std::string& hostPath) {
    path_ = hostPath;
    failed_ = false;
    // Cleared so that a nonzero errno afterwards comes from this open or first write.
    errno = 0;
    // reset closes any file opened by an earlier Open.
    file_.reset(plat::CreateHostFile(hostPath));
    if (!file_) return errno != 0 ? std::strerror(errno) : "it cannot be created";
    if (!Put(ByteOrderMark) || std::fflush(file_.get()) != 0) {
        // Closing here leaves IsOpen false, so later writes do nothing.
        file_.reset();
        return errno != 0 ? std::strerror(errno) : "it cannot be written";
    }
    return {};
}

void ActionLog::Write(std::string_view utf8) {
    if (!file_ || failed_) return;
    // One stamp for all lines of one call, so they share a time.
    const std::string stamp = TimeStamp();
    std::size_t start = 0;
    // A do loop, so an empty text still writes one stamped empty line.
    do {
        std::size_t end = utf8.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = utf8.size();
        Put(stamp);
        Put("  ");
        Put(utf8.substr(start, end - start));
        Put("\r\n");
        start = end;
        // CR, LF and CR LF each end one line: "a\r\nb" gives two lines, and "a\n" gives only "a".
        if (start < utf8.size() && utf8[start] == '\r') ++start;
        if (start < utf8.size() && utf8[start] == '\n') ++start;
    } while (start < utf8.size());
    // Each call is flushed, so a killed run keeps every line written so far.
    if (!failed_ && std::fflush(file_.get()) != 0) failed_ = true;
}

bool ActionLog::Put(std::string_view bytes) {
    // Once a write has failed, nothing is written again, even after a later success would be
    // possible.
    if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) failed_ = true;
    return !failed_;
}

void ActionLog::WriteCp1250(std::string_view text) { Write(plat::Cp1250ToUtf8(text)); }

std::string DefaultLogName(std::string_view program) {
    const std::tm local = LocalNow(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The stamp is "%Y%m%d-%H%M%S", 15 characters, well within the 32-byte buffer.
    return "Kodrix-2.5-" + std::string(program) + "-" + stamp + ".log";
}

}  // namespace app
