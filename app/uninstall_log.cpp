/*
 * Writes the uninstall log. TextFile wraps a platform file, passes every result through
 * plat::CheckIo so a failure raises at the line that failed, and is used as Rewrite, then
 * WriteLine calls, then Close. UninstallHeadLines builds the first seven lines.
 */
#include "app/uninstall_log.h"

#include "app/texts.h"
#include "platform/io_error.h"

namespace app {

namespace {

// Fixed names the uninstall program deletes, whatever shortcuts were really written.
constexpr std::array<const char*, 6> ShortcutLines = {
    "sendto\\kodrix.lnk",
    "pulpit\\kodrix.lnk",
    "ulubione\\kodrix.lnk",
    "menu start\\kodrix.lnk",
    "menu start\\programy\\kodrix.lnk",
    "menu start\\programy\\autostart\\kodrix.lnk",
};

}  // namespace

void TextFile::Rewrite(std::string_view winPath) { plat::CheckIo(file_.Create(winPath)); }

void TextFile::WriteLine(std::string_view line) {
    if (!file_.IsOpen()) plat::CheckIo(103);  // "I/O error 103": file not open
    std::string bytes(line);
    // Each line gets CR LF appended, whatever the platform.
    bytes += "\r\n";
    plat::CheckIo(file_.Write(bytes.data(), bytes.size()));
}

void TextFile::Close() {
    // Closing a file that is not open does nothing.
    if (file_.IsOpen()) plat::CheckIo(file_.Close());
}

std::array<std::string, 7> UninstallHeadLines(const std::string& winDir) {
    std::array<std::string, 7> lines;
    lines[0] = text::ConfigKey;
    // Each fixed path is appended directly to winDir, so winDir must already end with a backslash.
    // They fill lines[1] to lines[6].
    for (std::size_t i = 0; i < ShortcutLines.size(); ++i) lines[i + 1] = winDir + ShortcutLines[i];
    return lines;
}

}  // namespace app
