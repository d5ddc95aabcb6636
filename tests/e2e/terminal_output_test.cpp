// What kodrix-setup --silent prints for a whole install: on a terminal (a pseudo-terminal
// here) a few lines and one line rewritten in place, in a pipe one line per entry and per
// drive searched, every folder only with --verbose. A prefix made from nothing serves.
#include <poll.h>
#include <signal.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer_process.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Folders on drive C: for the tool search to walk (the root's first entry, which sorts
// first, it never examines).
const char* const SearchedFolders[] = {"0first", "Narzedzia", "Narzedzia/php", "Narzedzia/perl/bin"};

struct TerminalRun {
    int status = -1;     // exit status; -1 when it did not end by itself
    std::string output;  // everything the terminal received
};

class TerminalOutput : public ::testing::Test {
protected:
    // A fresh prefix with the folders to search; the installer starts in C:\praca.
    void FreshPrefix() {
        temp = std::make_unique<testsupport::TempDir>();
        e2e::OpenBarePrefix(temp->Host("prefix"));
        for (const char* folder : SearchedFolders) fs::create_directories(DriveC() / folder);
    }
    void SetUp() override {
        ASSERT_TRUE(fs::exists(e2e::InstallerPath())) << "build the kodrix-setup target first";
        FreshPrefix();
    }
    fs::path DriveC() const { return fs::path(temp->Host("prefix")) / "drive_c"; }
    std::vector<std::string> Env() const {
        return {"WINEPREFIX=" + temp->Host("prefix"), "HOME=" + temp->Host(), "LANG=C.UTF-8"};
    }

    // The installer with its standard streams on a pseudo-terminal columns wide (told by
    // the terminal's size and by COLUMNS, as a shell would).
    TerminalRun RunOnTerminal(const std::vector<std::string>& args, int columns) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                entry.rfind("COLUMNS=", 0) != 0)
                env.push_back(entry);
        }
        for (const std::string& e : Env()) env.push_back(e);
        env.push_back("COLUMNS=" + std::to_string(columns));
        std::vector<std::string> argv = {e2e::InstallerPath()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp, envp;
        for (std::string& a : argv) argp.push_back(a.data());
        argp.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string dir = (DriveC() / "praca").string();

        winsize size{};
        size.ws_row = 24;
        size.ws_col = static_cast<unsigned short>(columns);
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid < 0) return {};
        if (pid == 0) {
            if (chdir(dir.c_str()) == 0) execve(argp[0], argp.data(), envp.data());
            _exit(127);
        }
        // Read until the installer has closed the terminal; a hung one is killed.
        TerminalRun run;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd fd{master, POLLIN, 0};
            if (poll(&fd, 1, 1000) <= 0) continue;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                run.output.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;  // EIO: no process holds the terminal any more
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        close(master);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::unique_ptr<testsupport::TempDir> temp;
    const plat::Host host_;
};

std::size_t Characters(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST_F(TerminalOutput, OnATerminalAFewLinesAndOneRewrittenInPlace) {
    const int columns = 60;
    const TerminalRun run = RunOnTerminal({"--silent"}, columns);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_LT(std::count(run.output.begin(), run.output.end(), '\n'), 30) << run.output;
    EXPECT_NE(run.output.find("Kodrix v2.5 is installed."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Tworzenie skrótów..."), std::string::npos) << run.output;

    // The live line: "\r\033[K" and then "  42%  57/129  C:\Kodrixv2.5\...", within the width.
    const std::regex live("\033\\[K +[0-9]+%  [0-9]+/[0-9]+  (.*)");
    int liveLines = 0, entryLines = 0;
    std::size_t start = 0;
    while (start < run.output.size()) {
        std::size_t end = run.output.find_first_of("\r\n", start);
        if (end == std::string::npos) end = run.output.size();
        const std::string segment = run.output.substr(start, end - start);
        start = end + 1;
        std::smatch match;
        if (!std::regex_match(segment, match, live)) continue;
        ++liveLines;
        if (match[1].str().find("Kodrixv2.5\\") != std::string::npos) ++entryLines;
        EXPECT_LE(Characters(segment.substr(3)), static_cast<std::size_t>(columns - 1)) << segment;
    }
    EXPECT_GT(entryLines, 0) << run.output;
    EXPECT_GE(liveLines, entryLines);
}

// In a pipe: one line per drive with the folders searched, and each folder only with --verbose.
TEST_F(TerminalOutput, InAPipeTheSearchIsALinePerDriveOrEveryFolderWhenVerbose) {
    const struct {
        std::vector<std::string> args;
        bool folderLines;
    } cases[] = {{{"--silent"}, false}, {{"--silent", "--verbose"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        FreshPrefix();
        auto run = e2e::RunInstaller((DriveC() / "praca").string(), c.args, Env());
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("  C:\\Kodrixv2.5\\Kodrix.exe\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Kodrix v2.5 is installed."), std::string::npos) << run.out;

        std::smatch drive;
        ASSERT_TRUE(std::regex_search(run.out, drive, std::regex("\n  c:\\\\  ([0-9]+) folders searched\n"))) << run.out;
        EXPECT_GE(std::stoul(drive[1].str()), std::size(SearchedFolders));
        for (const char* folder : {"Narzedzia\\", "Narzedzia\\php\\", "Narzedzia\\perl\\bin\\"}) {
            const bool shown = run.out.find("\n  c:\\" + std::string(folder) + "\n") != std::string::npos;
            EXPECT_EQ(shown, c.folderLines) << folder << "\n" << run.out;
        }
    }
}

}  // namespace
