// The log file that deployment tools ask for (/LOG, --log=): one line per action, each
// with its local time to the millisecond, in UTF-8 with a byte order mark and CR LF line
// ends, so that Windows' own viewers read it. Each line is written through at once: a run
// that is killed leaves every line before the kill.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace app {

class ActionLog {
public:
    // Creates the file (a host path, UTF-8) anew. Answers an empty text, or the host's
    // reason why it cannot be written; the run goes on without a log then.
    std::string Open(const std::string& hostPath);
    bool IsOpen() const { return file_ != nullptr; }
    // The path it was opened with.
    const std::string& Path() const { return path_; }

    // One line, in UTF-8; a line break inside it becomes a line of its own. Nothing when
    // the log is not open or a write has failed (a full disk stops the log, not the run).
    void Write(std::string_view utf8);
    // The same for the product's Windows-1250 texts.
    void WriteCp1250(std::string_view text);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    // Answers false once a write has failed: nothing more is written then.
    bool Put(std::string_view bytes);

    std::unique_ptr<std::FILE, Closer> file_;
    bool failed_ = false;
    std::string path_;
};

// "Kodrix-2.5-setup-20261215-142503.log": a new log's name for a program ("setup",
// "uninstall"), from the local time now.
std::string DefaultLogName(std::string_view program);

}  // namespace app
