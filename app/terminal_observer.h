// The unattended install's output. On a terminal one line rewrites itself with how far
// the install has come; in a pipe or a file every entry unpacked and every drive searched
// get a line of their own, every folder searched only when asked for. Status lines,
// errors and what the undo left behind are printed as they come, in UTF-8.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/installer.h"
#include "app/text_out.h"

namespace app {

// A Windows path (Windows-1250) in UTF-8, with its host path beside it when the drive
// table knows one.
std::string TerminalPath(const std::string& winPath);

class TerminalObserver : public InstallObserver {
public:
    using Clock = std::chrono::steady_clock;
    // The live line is rewritten at most this often: the search enters thousands of folders.
    static constexpr std::chrono::milliseconds RedrawInterval{50};

    // Live (options.LiveProgress) or one line per item; options.Verbose adds the folders.
    TerminalObserver(TextOut& out, TextOut& err, const Options& options);

    // How far the install has come, for the live line; unset: the line shows the item alone.
    std::function<InstallProgress()> Progress;
    // Prints what failed where, after a failure's message and before what the undo left.
    std::function<void()> ShowDetail;
    // The terminal's width: the live line keeps one column less, so that it never wraps.
    // By default COLUMNS when it holds a width, else 80.
    int Columns;
    // The clock that paces the live line.
    std::function<Clock::time_point()> Now = [] { return Clock::now(); };

    // While the payload is unpacked, shows the entry in hand whenever the engine lets
    // messages through, as the window's timer would.
    void Pump(const Installer& installer) { Pump(installer.CurrentItem()); }
    void Pump(const std::string& currentItem);
    // Clears the live line, so that whatever is printed next starts a line of its own.
    void EndProgress();

    void StatusChanged(const std::string& text) override;
    void InstallStarted() override {}
    void ExtractionStarted() override { unpacking_ = true; }
    void ProgressChanged(const std::string& folder) override;
    void DriveSearched(const std::string& root, std::uint64_t folders) override;
    void InstallFinished() override { EndProgress(); }
    void InstallFailed(const std::string& message) override;
    void ChangesWithdrawn(const std::vector<LeftBehind>& left) override;

private:
    void ShowItem(const std::string& item);
    std::string LiveLine(const std::string& item) const;

    TextOut& out_;
    TextOut& err_;
    const bool live_, verbose_;
    bool unpacking_ = false;  // from ExtractionStarted until the next status or folder
    bool linePending_ = false;
    std::string shownStatus_, shownItem_, shownLine_;
    Clock::time_point drawnAt_{};
};

}  // namespace app
