// Window-level state shared by the installer's two windows: caption, size, the control
// list in creation order, focus, closing, and the hooks through which a drawing layer
// (or a headless host) learns what the handlers do.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/controls.h"

namespace app {

class Window {
public:
    std::string Caption;
    int ClientWidth = 0, ClientHeight = 0;
    bool StayOnTop = false;
    bool Visible = false;

    // Creation order; of two overlapping controls the later one is drawn on top.
    const std::vector<Control*>& Controls() const { return controls_; }

    Control* Focused() const { return focus_; }
    void SetFocus(Control& control);

    // Shows the control at once (a handler changed it while no message loop runs).
    void Repaint(Control& control);
    void Close();
    bool Closed() const { return closed_; }

    // Hooks of the host. All may be empty.
    std::function<void(Control&)> OnRepaint;
    std::function<void()> OnClose;
    // Runs this window modally and returns when it closes.
    std::function<void()> OnShowModal;

    // Shows the window modally; closing it ends the modal show.
    void ShowModal();

protected:
    void Add(Control& control) { controls_.push_back(&control); }

private:
    std::vector<Control*> controls_;
    Control* focus_ = nullptr;
    bool closed_ = false;
};

}  // namespace app
