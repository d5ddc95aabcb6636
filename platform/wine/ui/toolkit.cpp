// The event loop, the timer, keys, the display connection and the desktop's services.
#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/x.H>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/ui/pictures.h"
#include "platform/wine/ui/fl_common.h"

namespace plat::ui {

namespace {

// The windows' icon: the side picture's square around its K, as in the Windows
// program's icon resource.
void SetWindowIcon() {
    constexpr int Left = 8, Top = 35, Size = 60;
    const std::optional<RgbaImage> side = DecodeGif(FindPicture("side"));
    if (!side || side->Width < Left + Size || side->Height < Top + Size) return;
    std::vector<uchar> pixels(static_cast<std::size_t>(Size) * Size * 4);
    for (int y = 0; y < Size; ++y)
        std::copy_n(&side->Pixels[(static_cast<std::size_t>(Top + y) * side->Width + Left) * 4], Size * 4,
                    &pixels[static_cast<std::size_t>(y) * Size * 4]);
    const Fl_RGB_Image icon(pixels.data(), Size, Size, 4);
    Fl_Window::default_icon(&icon);  // copies the image
}

}  // namespace

bool Open(std::string& error) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error = "no display: DISPLAY is not set";
        return false;
    }
    // FLTK ends the process when it cannot connect; ask X first.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = std::string("cannot open the display ") + name;
        return false;
    }
    fl_open_display(display);
    RegisterFonts();
    SetWindowIcon();
    Fl::background(ButtonFace.r, ButtonFace.g, ButtonFace.b);
    Fl::foreground(WindowText.r, WindowText.g, WindowText.b);
    Fl::background2(255, 255, 255);
    Fl::set_color(FL_SELECTION_COLOR, ToFl(Highlight));
    Fl::visible_focus(1);
    return true;
}

void Run() { Fl::run(); }

void Pump() { Fl::check(); }

namespace {

struct TimerData {
    double seconds;
    std::function<void()> tick;
};

void OnTimer(void* data) {
    auto* timer = static_cast<TimerData*>(data);
    Fl::repeat_timeout(timer->seconds, OnTimer, data);
    timer->tick();
}

}  // namespace

void StartTimer(unsigned intervalMs, std::function<void()> tick) {
    auto* timer = new TimerData{intervalMs / 1000.0, std::move(tick)};  // lives as long as the program
    Fl::add_timeout(timer->seconds, OnTimer, timer);
}

bool KeyDown(int virtualKey) {
    int key = 0;
    if (virtualKey == 0x1B) key = FL_Escape;
    else if (virtualKey == 0x0D) key = FL_Enter;
    else if (virtualKey == 0x20) key = ' ';
    else if (virtualKey >= 'A' && virtualKey <= 'Z') key = virtualKey - 'A' + 'a';
    else if (virtualKey >= '0' && virtualKey <= '9') key = virtualKey;
    return key != 0 && Fl::get_key(key) != 0;
}

void OpenUrl(const std::string& url) {
    // Twice forked, so that the opener is nobody's zombie and the installer waits only
    // for the first child.
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            setsid();
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    if (child > 0) waitpid(child, nullptr, 0);
}

void Beep() { fl_beep(); }

}  // namespace plat::ui
