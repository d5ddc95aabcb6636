// A private X server for window tests, the installer started on it, and the tools that
// look at and drive its windows (xdotool, ImageMagick).
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace gui {

// Xvfb on a display number it picks itself; killed by the destructor.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return pid_ > 0 && !display_.empty(); }
    const std::string& Display() const { return display_; }  // ":N"
    // Whether Xvfb still runs, and what it printed: for the message of a failed test.
    std::string Report();

    static constexpr int ScreenWidth = 1024, ScreenHeight = 768;

private:
    // Runs Xvfb on the display number; display_ stays empty when it cannot have it.
    void Start(int number);

    testsupport::TempDir dir_;  // Xvfb's output
    pid_t pid_ = -1;
    int status_ = -1;  // once it has exited
    std::string display_;
};

// A program started in the background; killed by the destructor if still running.
class Process {
public:
    // env: "NAME=value" additions; unset: names removed. Output goes to logPath.
    Process(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
            const std::vector<std::string>& env, const std::vector<std::string>& unset, const std::string& logPath);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Waits up to seconds for the exit; answers the exit status, or -1 (still running or
    // killed by a signal).
    int Wait(double seconds);
    bool Running();

private:
    pid_t pid_ = -1;
    int status_ = -1;
    bool done_ = false;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Image {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;  // RGB
    Rgb At(int x, int y) const;
    // Pixels in [x0, x1) x [y0, y1) darker than grey.
    int CountDark(int x0, int y0, int x1, int y1) const;
    bool SameRegion(const Image& other, int x0, int y0, int x1, int y1) const;
};

struct Geometry {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// Tools on the display.
class Screen {
public:
    explicit Screen(std::string display) : display_(std::move(display)) {}

    // xdotool with args; answers its standard output.
    std::string Xdo(const std::vector<std::string>& args) const;
    // The first window whose name matches the regular expression, waiting up to seconds;
    // empty when none appears.
    std::string WaitForWindow(const std::string& nameRegex, double seconds) const;
    bool WindowExists(const std::string& nameRegex) const;
    Geometry WindowGeometry(const std::string& window) const;
    // Mouse click (count 2: double click) at client position x, y of window.
    void Click(const std::string& window, int x, int y, int count = 1) const;
    void Keys(const std::vector<std::string>& keys) const;
    void Type(const std::string& text) const;
    // The title bar's close box: the window manager's WM_DELETE_WINDOW message.
    void CloseBox(const std::string& window) const;
    // The window's client area as a PNG at pngPath, read back as pixels.
    Image Shot(const std::string& window, const std::string& pngPath) const;

private:
    std::string display_;
};

// Pauses the test while the program under test works.
void Pause(double seconds);

}  // namespace gui
