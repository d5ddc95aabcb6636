#include "app/window.h"

namespace app {

Control* Window::Find(const std::string& name) const {
    for (Control* c : controls_)
        if (c->Name == name) return c;
    return nullptr;
}

void Window::SetFocus(Control& control) { focus_ = &control; }

void Window::Repaint(Control& control) {
    if (OnRepaint) OnRepaint(control);
}

void Window::Close() {
    closed_ = true;
    Visible = false;
    if (OnClose) OnClose();
}

void Window::ShowModal() {
    closed_ = false;
    Visible = true;
    if (OnShowModal) OnShowModal();
}

}  // namespace app
