// Shows an app::Window through the window toolkit: one toolkit widget per control,
// made in creation order, and the control state copied to the widgets whenever a
// handler has run or asks for a repaint.
#pragma once
#include <map>
#include <memory>

#include "app/window.h"
#include "platform/ui/toolkit.h"

namespace app {

class WindowView {
public:
    explicit WindowView(Window& window);

    plat::ui::Form& Form() { return form_; }
    plat::ui::Widget& Widget(Control& control) { return *widgets_.at(&control); }

    // Copies the control's text (or a progress bar's position), visibility and enabled state to its widget.
    void Sync(Control& control);
    // Every control, and the focus when a handler moved it.
    void SyncAll();

private:
    void Make(Control& control);

    Window& window_;
    plat::ui::Form form_;
    std::map<Control*, plat::ui::Widget*> widgets_;
    Control* shownFocus_ = nullptr;
};

}  // namespace app
