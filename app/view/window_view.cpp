/*
 * Builds one toolkit widget per control of a Window and keeps the widgets matched to the control
 * state. KindOf and DesignOf turn a control into a widget design. The constructor makes the
 * top-level controls, and Make then recursively makes the children of each, so every parent widget
 * exists before a child looks it up. Sync copies one control's text, position, enabled state and
 * visibility; SyncAll does every control and moves the focus only when the model's focus has
 * changed.
 */
#include "app/view/window_view.h"

#include <algorithm>

namespace app {

namespace {

// Because both ranges are equal, Sync and DesignOf pass Position through without scaling.
static_assert(ProgressFull == plat::ui::ProgressRange, "a progress bar's position is copied as it is");

plat::ui::WidgetKind KindOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Picture: return plat::ui::WidgetKind::Picture;
    case ControlKind::Label: return plat::ui::WidgetKind::Label;
    case ControlKind::Memo: return plat::ui::WidgetKind::Memo;
    case ControlKind::Edit: return plat::ui::WidgetKind::Edit;
    case ControlKind::Button: return plat::ui::WidgetKind::Button;
    case ControlKind::GroupBox: return plat::ui::WidgetKind::GroupBox;
    case ControlKind::Panel: return plat::ui::WidgetKind::Panel;
    case ControlKind::FolderList: return plat::ui::WidgetKind::FolderList;
    case ControlKind::DriveList: return plat::ui::WidgetKind::DriveList;
    case ControlKind::ProgressBar: return plat::ui::WidgetKind::ProgressBar;
    }
    // This is reached only for a value outside the listed cases, which falls back to a label.
    return plat::ui::WidgetKind::Label;
}

plat::ui::Design DesignOf(const Control& c) {
    plat::ui::Design s;
    s.Kind = KindOf(c.Kind);
    s.Left = c.Left;
    s.Top = c.Top;
    s.Width = c.Width;
    s.Height = c.Height;
    s.Text = c.Text;
    s.Lines = c.Lines;
    s.Font.HeightPx = c.Font.HeightPx;
    s.Font.Bold = c.Font.Bold;
    s.Font.Italic = c.Font.Italic;
    s.Font.Underline = c.Font.Underline;
    s.Font.SystemColour = c.Font.SystemTextColour;
    s.Font.Colour = {c.Font.Colour.r, c.Font.Colour.g, c.Font.Colour.b};
    s.Transparent = c.Transparent;
    s.AutoSize = c.AutoSize;
    s.HandCursor = c.HandCursor;
    s.ReadOnly = c.ReadOnly;
    s.VerticalScrollBar = c.VerticalScrollBar;
    s.Default = c.Default;
    s.Cancel = c.Cancel;
    s.Visible = c.Visible;
    s.Enabled = c.Enabled;
    s.Glyph = c.Glyph;
    s.Picture = c.Picture;
    // ItemHeight is copied only when positive; otherwise the design keeps its own default.
    if (c.ItemHeight > 0) s.ItemHeight = c.ItemHeight;
    s.Position = c.Position;
    return s;
}

bool IsContainer(const Control* c) { return c->Kind == ControlKind::GroupBox || c->Kind == ControlKind::Panel; }

}  // namespace

WindowView::WindowView(Window& window)
    : window_(window), form_(window.Caption, window.ClientWidth, window.ClientHeight, window.StayOnTop) {
    // The toolkit moves the focus in creation order. Controls on the window keep theirs
    // (overlapping ones are drawn in that order), except that containers, which never
    // overlap one another here, take the slots of containers in their tab order.
    std::vector<Control*> top;
    for (Control* c : window.Controls())
        if (!c->Parent) top.push_back(c);
    std::vector<Control*> containers;
    for (Control* c : top)
        if (IsContainer(c)) containers.push_back(c);
    std::stable_sort(containers.begin(), containers.end(),
                     [](const Control* a, const Control* b) { return a->TabOrder < b->TabOrder; });
    auto next = containers.begin();
    // For example, for top controls [P1, L, P2], where panel P1 has TabOrder 2 and P2 has 1, the
    // sorted containers are [P2, P1] and top becomes [P2, L, P1]; L keeps its slot.
    for (Control*& c : top)
        if (IsContainer(c)) c = *next++;
    for (Control* c : top) Make(*c);
}

void WindowView::Make(Control& control) {
    // at() throws for a parent that has not been made, but Make recurses downward from top-level
    // controls, so a parent is always made first.
    plat::ui::Widget* parent = control.Parent ? widgets_.at(control.Parent) : nullptr;
    widgets_[&control] = &form_.Add(DesignOf(control), parent);
    for (Control* child : window_.Controls())
        if (child->Parent == &control) Make(*child);
}

void WindowView::Sync(Control& control) {
    plat::ui::Widget& w = *widgets_.at(&control);
    // Memo text is never pushed, and folder and drive lists keep their own text; any other text is
    // set only when it differs from what the widget shows.
    if (control.Kind != ControlKind::Memo && w.Text() != control.Text &&
        control.Kind != ControlKind::FolderList && control.Kind != ControlKind::DriveList)
        w.SetText(control.Text);
    if (control.Kind == ControlKind::ProgressBar) w.SetPosition(control.Position);
    w.SetEnabled(control.Enabled);
    w.SetVisible(control.Visible);
}

void WindowView::SyncAll() {
    for (Control* c : window_.Controls()) Sync(*c);
    // A null model focus leaves the widget focus alone. shownFocus_ records the last focus pushed,
    // so repeated SyncAll calls do not refocus the same widget.
    if (window_.Focused() != shownFocus_ && window_.Focused()) {
        shownFocus_ = window_.Focused();
        widgets_.at(shownFocus_)->Focus();
    }
}

}  // namespace app
