/*
 * Gives GUI tests a private Xvfb display, child programs started on it, and ways to drive and
 * inspect their windows. XServer picks a display number that no other server seems to hold and
 * starts Xvfb there. Screen reaches that display by name through xdotool, ImageMagick's import and
 * convert, and Xlib. Process owns one child until it is reaped or killed, and Running() caches the
 * exit status that Wait and the destructor rely on. Screenshots come back as 8-bit P6 data in
 * Image, whose At returns {-1,-1,-1} outside the picture so region checks can run past its edges.
 */
#include "x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/wine_prefix.h"

namespace gui {

namespace {

// The pointers borrow the strings' buffers, so program and args must outlive every use of the
// vector; the trailing nullptr ends the list as execv requires.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Display numbers are taken from a range far above the low ones, which a desktop or
// another session's server on this machine may hold: a client connects to a number's
// abstract socket first, so a number held there by a server that this process cannot
// see in /tmp would send the installer to that server.
constexpr int FirstDisplay = 100, Displays = 800;

// An abstract name begins with a zero byte, and its length counts only the bytes used, so no
// trailing zeros become part of the name; a path socket relies on the zeroed struct for its
// terminator. connect succeeds only while a server listens.
bool Connectable(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::size_t length = 0;
    if (abstract) {
        std::memcpy(address.sun_path + 1, path.data(), path.size());  // sun_path[0] stays 0
        length = offsetof(sockaddr_un, sun_path) + 1 + path.size();
    } else {
        std::memcpy(address.sun_path, path.data(), path.size());
        length = sizeof address;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(length)) == 0;
    close(fd);
    return answered;
}

// A number counts as free only when there is no lock file and neither the abstract nor the
// filesystem socket of the same path answers.
bool DisplayFree(int number) {
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(number);
    return access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) != 0 &&
           !Connectable(socketPath, true) && !Connectable(socketPath, false);
}

}  // namespace

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

XServer::XServer() {
    // A number that looked free may be taken by another server meanwhile: then Xvfb ends
    // without naming its display, and the next number is tried.
    for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt) {
        // The offset is always 0..799, so numbers run 100..899; for pid 12345, attempt 0 gives
        // 100+345=445 and attempt 1 gives (12345+97)%800=442, so 542.
        const int number = FirstDisplay + static_cast<int>((getpid() + 97 * attempt) % Displays);
        if (DisplayFree(number)) Start(number);
    }
}

void XServer::Start(int number) {
    int fds[2];
    // If the pipe fails, display_ stays empty and the constructor tries the next number.
    if (pipe(fds) != 0) return;
    // The write end's descriptor number is handed to -displayfd; the pipe is made without
    // close-on-exec, so the descriptor survives into Xvfb.
    const std::string fd = std::to_string(fds[1]);
    const std::string display = ":" + std::to_string(number);
    const std::string screen = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
    const std::string log = dir_.Host("xvfb.log");
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDONLY);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 0);
        dup2(out, 1);
        dup2(out, 2);
        // -noreset: by default the server resets when its last client leaves, and a
        // program that connects meanwhile is refused (seen as "cannot open the display"
        // when a test starts a program just after the one before it ended).
        execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails; the child's write end then closes, so the parent reads
        // nothing and reaps it.
        _exit(127);
    }
    // The parent drops its own write end so that read sees end-of-file once Xvfb exits without
    // writing.
    close(fds[1]);
    // Xvfb writes the display number once it accepts connections, and nothing when it
    // cannot have the number.
    std::string written;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') written += c;
    close(fds[0]);
    if (!written.empty()) {
        display_ = ":" + written;
        return;
    }
    // A server that never named its display is reaped, and pid_ = -1 makes the destructor and
    // Report skip it.
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

XServer::~XServer() {
    // Nothing is killed when no server started, or when Report has already seen it end and reaped
    // it.
    if (pid_ <= 0 || status_ != -1) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

std::string XServer::Report() {
    int status = 0;
    // status_ holds the raw wait status, not an exit code, once the non-blocking wait finds the
    // server gone.
    if (pid_ > 0 && status_ == -1 && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    std::ifstream in(dir_.Host("xvfb.log"));
    std::stringstream log;
    log << in.rdbuf();
    return "Xvfb on " + display_ + (status_ == -1 ? " is running" : " has ended (wait status " + std::to_string(status_) + ")") +
           "; it printed:\n" + log.str();
}

Process::Process(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                 const std::vector<std::string>& env, const std::vector<std::string>& unset, const std::string& logPath) {
    std::vector<char*> argv = Argv(program, args);
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);
        // Exit code 126 marks a failed chdir, apart from 127 for a failed exec.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        // putenv keeps the pointer itself, hence the strdup copies; the unset list runs after env,
        // so a name in both ends up unset.
        for (const std::string& e : env) putenv(strdup(e.c_str()));
        for (const std::string& u : unset) unsetenv(u.c_str());
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

Process::~Process() {
    // Running() reaps a child that has already ended; SIGKILL goes to the child's pid alone, not
    // to its process group.
    if (pid_ > 0 && Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Process::Running() {
    if (done_ || pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        done_ = true;
        // A child ended by a signal leaves status_ at -1.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

int Process::Wait(double seconds) {
    // Polls every 0.05 s; -1 means still running at the deadline, which looks the same as death by
    // a signal.
    for (double waited = 0; Running() && waited < seconds; waited += 0.05) Pause(0.05);
    return done_ ? status_ : -1;
}

Rgb Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return {-1, -1, -1};
    // Pixels are row-major RGB triplets, three bytes per pixel.
    const std::size_t i = (static_cast<std::size_t>(y) * Width + x) * 3;
    return {Pixels[i], Pixels[i + 1], Pixels[i + 2]};
}

int Image::CountDark(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb p = At(x, y);
            // The p.r >= 0 test skips the out-of-bounds sentinel; a pixel is dark when its channel
            // average is under 100, so (90,90,90) with sum 270 counts.
            if (p.r >= 0 && p.r + p.g + p.b < 3 * 100) ++n;
        }
    return n;
}

bool Image::SameRegion(const Image& other, int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!(At(x, y) == other.At(x, y))) return false;
    return true;
}

std::string Screen::Xdo(const std::vector<std::string>& args) const {
    // Only stdout is returned, so a failed xdotool run reads as empty output.
    return testsupport::RunProcess("/usr/bin/xdotool", args, {"DISPLAY=" + display_}).out;
}

std::string Screen::WaitForWindow(const std::string& nameRegex, double seconds) const {
    // The count adds only the pauses, not xdotool's own run time, so the real wait can be longer
    // than seconds.
    for (double waited = 0; waited < seconds; waited += 0.1) {
        std::istringstream out(Xdo({"search", "--onlyvisible", "--name", nameRegex}));
        std::string id;
        if (out >> id) {
            Pause(0.3);  // let the first drawing finish
            return id;
        }
        Pause(0.1);
    }
    return {};
}

bool Screen::WindowExists(const std::string& nameRegex) const {
    std::istringstream out(Xdo({"search", "--onlyvisible", "--name", nameRegex}));
    std::string id;
    return static_cast<bool>(out >> id);
}

Geometry Screen::WindowGeometry(const std::string& window) const {
    Geometry g;
    std::istringstream out(Xdo({"getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(out, line);) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.X = value;
        else if (key == "Y") g.Y = value;
        else if (key == "WIDTH") g.Width = value;
        else if (key == "HEIGHT") g.Height = value;
    }
    return g;
}

void Screen::Click(const std::string& window, int x, int y, int count) const {
    Xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
    Pause(0.1);
    // Clicks button 1 count times, 80 ms apart, at the position set by the preceding mousemove.
    Xdo({"click", "--repeat", std::to_string(count), "--delay", "80", "1"});
    Pause(0.3);
}

void Screen::Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args{"key", "--delay", "50"};
    args.insert(args.end(), keys.begin(), keys.end());
    Xdo(args);
    Pause(0.3);
}

void Screen::Type(const std::string& text) const {
    Xdo({"type", "--delay", "30", text});
    Pause(0.2);
}

Image Screen::Shot(const std::string& window, const std::string& pngPath) const {
    testsupport::RunProcess("/usr/bin/import", {"-display", display_, "-window", window, pngPath});
    Image image;
    const std::string ppm = pngPath + ".ppm";
    testsupport::RunProcess("/usr/bin/convert", {pngPath, "-depth", "8", "ppm:" + ppm});
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> image.Width >> image.Height >> maxval;
    // Skips the single whitespace byte that ends the header before the binary pixels.
    in.get();
    // A missing or unexpected ppm yields an empty Image with zero width and height.
    if (magic != "P6" || maxval != 255) return {};
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height * 3);
    in.read(reinterpret_cast<char*>(image.Pixels.data()), static_cast<std::streamsize>(image.Pixels.size()));
    in.close();
    std::remove(ppm.c_str());
    return image;
}

void Screen::CloseBox(const std::string& window) const {
    Display* display = XOpenDisplay(display_.c_str());
    if (!display) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    // std::stoul throws on a window id that is not a decimal number.
    event.xclient.window = static_cast<Window>(std::stoul(window));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This is the close request a window manager sends for a title bar's close button;
    // XCloseDisplay flushes the queued event.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

}  // namespace gui
