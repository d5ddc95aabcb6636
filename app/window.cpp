/*
 * Close and ShowModal update the closed flag and Visible before calling the host hook, so the hook
 * sees the new state; a hook that is empty is skipped.
 */
#include "app/window.h"

namespace app {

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
