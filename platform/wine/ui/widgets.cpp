// The simple controls: label, one-line edit, read-only memo, glyph button, group box,
// panel, picture and progress bar, each an FLTK widget that is also the toolkit's Widget.
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <memory>

#include "platform/ui/folder_list.h"
#include "platform/ui/pictures.h"
#include "platform/wine/ui/fl_common.h"

namespace plat::ui {

namespace {

// The parts of Widget that every FLTK widget does the same way.
template <class Base>
class Bound : public Base, public Widget {
public:
    // Builds the FLTK base at the absolute position with the design's size and keeps a copy of the
    // design as the widget's state.
    Bound(const Design& design, int x, int y) : Base(x, y, design.Width, design.Height), design_(design) {
        if (!design.Visible) Base::hide();
        if (!design.Enabled) Base::deactivate();
    }
    // The design holds the text in its original encoding, which Text() returns, while utf8_ is the
    // copy FLTK draws.
    void SetText(const std::string& text) override {
        design_.Text = text;
        utf8_ = ToUtf8(text);
        Base::redraw();
    }
    std::string Text() const override { return design_.Text; }
    // The parent is repainted because a hidden child leaves an area that only its container can
    // clear.
    void SetVisible(bool visible) override {
        if (visible) Base::show(); else Base::hide();
        if (Base::parent()) Base::parent()->redraw();
    }
    void SetEnabled(bool enabled) override {
        if (enabled) Base::activate(); else Base::deactivate();
        Base::redraw();
    }
    void Focus() override { Base::take_focus(); }
    // Flushing draws at once instead of waiting for the event loop to reach idle.
    void RepaintNow() override {
        Base::redraw();
        Fl::flush();
    }

protected:
    Design design_;
    // Initialised from design_, so it depends on design_ being declared before it.
    std::string utf8_ = ToUtf8(design_.Text);
};

class Label : public Bound<Fl_Box> {
public:
    Label(const Design& design, int x, int y) : Bound(design, x, y) {
        box(design.Transparent ? FL_NO_BOX : FL_FLAT_BOX);
        color(ToFl(ButtonFace));
    }
    void draw() override {
        if (!design_.Transparent) {
            fl_color(ToFl(ButtonFace));
            fl_rectf(x(), y(), w(), h());
        }
        const Fl_Color colour = ApplyFont(design_.Font);
        if (!design_.AutoSize) fl_push_clip(x(), y(), w(), h());
        // An auto-sized label is as wide as its caption: draw the caption unclipped.
        // A label greys out for its own state only, not for a disabled group around it.
        DrawCaption(utf8_, x(), y(), design_.AutoSize ? 10000 : w(), fl_height(), colour, active(),
                    FL_ALIGN_LEFT | FL_ALIGN_TOP, design_.Font.Underline);
        if (!design_.AutoSize) fl_pop_clip();
    }
    // Returning 1 on FL_ENTER or FL_MOVE is what makes FLTK send FL_LEAVE later, so the hand
    // cursor can be restored. Returning 1 on FL_PUSH is needed to receive FL_RELEASE. The click
    // fires only if the pointer is still inside on release.
    int handle(int event) override {
        switch (event) {
        case FL_SHORTCUT:
            // The accelerator gives the focus to the next control that takes it.
            if (active_r() && test_shortcut(utf8_.c_str(), true)) return FocusNext();
            return 0;
        case FL_ENTER:
        case FL_MOVE:
            if (design_.HandCursor && window()) window()->cursor(FL_CURSOR_HAND);
            return design_.HandCursor || OnClick ? 1 : 0;
        case FL_LEAVE:
            if (design_.HandCursor && window()) window()->cursor(FL_CURSOR_DEFAULT);
            return 1;
        case FL_PUSH:
            return OnClick ? 1 : 0;
        case FL_RELEASE:
            if (OnClick && Fl::event_inside(this)) OnClick();
            return 1;
        default:
            return 0;
        }
    }

private:
    // Tries the siblings created after this label, in order, and stops at the first that accepts
    // focus. For example, a label at index 2 tries children 3, 4 and so on; it returns 0 when none
    // accepts.
    int FocusNext() {
        Fl_Group* group = parent();
        if (!group) return 0;
        for (int i = group->find(this) + 1; i < group->children(); ++i)
            if (group->child(i)->take_focus()) return 1;
        return 0;
    }
};

class Edit : public Bound<Fl_Input> {
public:
    // For a design of 100x24 at (10,10), the input becomes 96x20 at (12,12), and draw() puts the
    // frame back at (10,10,100,24).
    Edit(const Design& design, int x, int y) : Bound(design, x + 2, y + 2) {
        // The FLTK input is the white inside; the 2-pixel sunken frame is drawn around it.
        size(design.Width - 4, design.Height - 4);
        box(FL_FLAT_BOX);
        color(FL_WHITE);
        textfont(DialogFont(false, false));
        textsize(design.Font.HeightPx);
        value(utf8_.c_str());
        // The callback runs on every change, so design_.Text always matches the field and Text()
        // returns the current contents.
        when(FL_WHEN_CHANGED);
        callback([](Fl_Widget* w, void*) {
            auto* self = static_cast<Edit*>(w);
            self->design_.Text = FromUtf8(self->value());
            if (self->OnChange) self->OnChange();
        });
    }
    // Bound::SetText only updates the stored strings; value() is what puts the new text into the
    // field.
    void SetText(const std::string& text) override {
        Bound::SetText(text);
        value(utf8_.c_str());
    }
    void draw() override {
        // active_r() also turns the field grey when a parent group is disabled.
        color(active_r() ? FL_WHITE : ToFl(ButtonFace));
        Fl_Input::draw();
        DrawSunken(x() - 2, y() - 2, w() + 4, h() + 4);
    }
    int handle(int event) override {
        // Enter and Escape belong to the window's default and cancel buttons.
        if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_Escape)) return 0;
        return Fl_Input::handle(event);
    }
};

class Memo : public Bound<Fl_Text_Display> {
public:
    // The lines are joined with newlines and the trailing one is removed, so {"a","b"} becomes
    // "a\nb" and no lines give an empty buffer.
    Memo(const Design& design, int x, int y) : Bound(design, x, y), buffer_(std::make_unique<Fl_Text_Buffer>()) {
        std::string text;
        for (const std::string& line : design.Lines) text += ToUtf8(line) + "\n";
        if (!text.empty()) text.pop_back();
        buffer_->text(text.c_str());
        buffer(buffer_.get());
        box(FL_NO_BOX);
        color(ToFl(ButtonFace));
        textfont(DialogFont(false, false));
        textsize(design.Font.HeightPx);
        textcolor(ToFl(WindowText));
        scrollbar_width(16);
        scrollbar_align(FL_ALIGN_RIGHT);
        // Same 2-pixel inset as Edit, leaving room for the sunken frame drawn around the display.
        Fl_Text_Display::resize(x + 2, y + 2, design.Width - 4, design.Height - 4);
    }
    // Detaches the buffer because buffer_ is freed before the Fl_Text_Display destructor runs, and
    // that destructor would otherwise still refer to it.
    ~Memo() override { buffer(nullptr); }
    void draw() override {
        Fl_Text_Display::draw();
        DrawSunken(x() - 2, y() - 2, w() + 4, h() + 4);
    }
    int handle(int event) override {
        // A read-only text leaves Enter to the default button.
        if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_Escape)) return 0;
        return Fl_Text_Display::handle(event);
    }

private:
    std::unique_ptr<Fl_Text_Buffer> buffer_;
};

// A two-frame glyph (normal, disabled) side by side in one picture.
struct Glyph {
    // Both frames stay null when no glyph name is given or the picture cannot be decoded.
    std::unique_ptr<Fl_RGB_Image> normal, disabled;
};

Glyph LoadGlyph(const std::string& name) {
    Glyph glyph;
    if (name.empty()) return glyph;
    std::optional<RgbaImage> image = DecodeGif(FindPicture("glyph_" + name));
    if (!image) return glyph;
    // A 32-pixel-wide picture gives two 16-pixel frames; with an odd width the last column belongs
    // to neither frame.
    const int half = image->Width / 2;
    auto frame = [&](int from) {
        auto* pixels = new uchar[static_cast<std::size_t>(half) * image->Height * 4];
        for (int y = 0; y < image->Height; ++y)
            std::copy_n(&image->Pixels[(static_cast<std::size_t>(y) * image->Width + from) * 4], half * 4,
                        &pixels[static_cast<std::size_t>(y) * half * 4]);
        auto rgb = std::make_unique<Fl_RGB_Image>(pixels, half, image->Height, 4);
        // Makes the image free the pixel array allocated with new[] above.
        rgb->alloc_array = 1;
        return rgb;
    };
    glyph.normal = frame(0);
    glyph.disabled = frame(half);
    return glyph;
}

class Button : public Bound<Fl_Widget> {
public:
    Button(const Design& design, int x, int y) : Bound(design, x, y), glyph_(LoadGlyph(design.Glyph)) {
        box(FL_NO_BOX);
        callback([](Fl_Widget* w, void*) {
            auto* self = static_cast<Button*>(w);
            if (self->OnClick) self->OnClick();
        });
    }
    void draw() override {
        fl_color(ToFl(ButtonFace));
        fl_rectf(x(), y(), w(), h());
        int fx = x(), fy = y(), fw = w(), fh = h();
        const bool focused = Fl::focus() == this;
        // Draws a 1-pixel black frame, then shrinks the rectangle so the bevel is drawn inside it.
        if ((design_.Default || focused) && active_r()) {  // the default button's black frame
            fl_color(ToFl(WindowText));
            fl_rect(fx, fy, fw, fh);
            ++fx, ++fy, fw -= 2, fh -= 2;
        }
        if (pressed_) {
            fl_color(ToFl(ButtonShadow));
            fl_rect(fx, fy, fw, fh);
        } else {
            DrawRaised(fx, fy, fw, fh, true);
        }
        // The pressed button's glyph and caption move one pixel right and down.
        const int shift = pressed_ ? 1 : 0;

        // Glyph and caption side by side, centred together, 4 pixels apart.
        const Fl_Color colour = ApplyFont(design_.Font);
        int tw = 0, th = 0;
        if (!utf8_.empty()) {
            // With shortcut drawing on, the "&" is left out of the measurement, so "&Tak" is
            // measured as "Tak".
            fl_draw_shortcut = 1;
            fl_measure(utf8_.c_str(), tw, th, 0);
            fl_draw_shortcut = 0;
        }
        Fl_RGB_Image* image = active_r() ? glyph_.normal.get() : glyph_.disabled.get();
        const int gw = image ? image->w() : 0, gh = image ? image->h() : 0;
        const int gap = image && tw ? 4 : 0;
        // For example, with width 75, a 16-pixel glyph, a gap of 4 and text 30 wide, the content
        // starts at x()+12.
        const int left = x() + (w() - (gw + gap + tw)) / 2 + shift;
        if (image) image->draw(left, y() + (h() - gh) / 2 + shift);
        if (tw)
            DrawCaption(utf8_, left + gw + gap, y() + (h() - fl_height()) / 2 + shift, tw + 2, fl_height(), colour,
                        active_r(), FL_ALIGN_LEFT | FL_ALIGN_TOP, false);
        if (focused && active_r()) {  // the dotted focus rectangle
            fl_color(ToFl(WindowText));
            fl_line_style(FL_DOT);
            fl_rect(x() + 4, y() + 4, w() - 8, h() - 8);
            fl_line_style(0);
        }
    }
    // FL_PUSH returns 1 so the button keeps receiving drag and release events. A drag that leaves
    // the button clears pressed_, so releasing outside does not fire.
    int handle(int event) override {
        switch (event) {
        case FL_PUSH:
            if (Fl::visible_focus()) take_focus();
            pressed_ = true;
            redraw();
            return 1;
        case FL_DRAG: {
            const bool inside = Fl::event_inside(this);
            if (inside != pressed_) { pressed_ = inside; redraw(); }
            return 1;
        }
        case FL_RELEASE:
            if (!pressed_) return 1;
            pressed_ = false;
            redraw();
            Fire();
            return 1;
        case FL_SHORTCUT:
            // Enter fires the default button, Escape fires the cancel button, and any button fires
            // on its own "&" accelerator.
            if ((design_.Default && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) ||
                (design_.Cancel && Fl::event_key() == FL_Escape) || (!utf8_.empty() && test_shortcut(utf8_.c_str()))) {
                Fire();
                return 1;
            }
            return 0;
        case FL_KEYBOARD:
            if (Fl::focus() == this && (Fl::event_key() == ' ')) {
                Fire();
                return 1;
            }
            return 0;
        case FL_FOCUS:
        case FL_UNFOCUS:
            redraw();
            // Focus is accepted only while visible focus is on.
            return Fl::visible_focus() ? 1 : 0;
        default:
            return 0;
        }
    }

private:
    // Flushing first shows the released state before the callback runs, since the callback may
    // take time or open its own loop.
    void Fire() {
        Fl::flush();
        do_callback();
    }
    Glyph glyph_;
    bool pressed_ = false;
};

// Group box and panel: containers of further controls.
class Container : public Bound<Fl_Group> {
public:
    Container(const Design& design, int x, int y) : Bound(design, x, y) {
        box(FL_FLAT_BOX);
        color(ToFl(ButtonFace));
        // Closed so that children join only through explicit add() calls such as Form::Add.
        end();
    }
    void draw() override {
        // When only children are damaged, the background and frame are left alone and just the
        // children are redrawn.
        if (damage() & ~FL_DAMAGE_CHILD) {
            fl_color(ToFl(ButtonFace));
            fl_rectf(x(), y(), w(), h());
            if (design_.Kind == WidgetKind::Panel) {
                DrawRaised(x(), y(), w(), h(), false);
            } else {
                // The etched frame starts half a line down; the caption sits on it at 8.
                const Fl_Color colour = ApplyFont(design_.Font);
                // For example, with a font height of 14 the frame's top edge runs 7 pixels below
                // the box's top.
                const int top = y() + fl_height() / 2;
                DrawEtchedFrame(x(), top, w(), h() - (top - y()));
                if (!utf8_.empty()) {
                    int tw = 0, th = 0;
                    fl_draw_shortcut = 1;
                    fl_measure(utf8_.c_str(), tw, th, 0);
                    fl_draw_shortcut = 0;
                    fl_color(ToFl(ButtonFace));
                    // Clears the frame line behind the caption so the text is drawn on a plain
                    // background.
                    fl_rectf(x() + 8, y(), tw, fl_height());
                    // The caption is drawn alike whether the group is enabled or not.
                    DrawCaption(utf8_, x() + 8, y(), tw + 2, fl_height(), colour, true,
                                FL_ALIGN_LEFT | FL_ALIGN_TOP, false);
                }
            }
            draw_children();
        } else {
            draw_children();
        }
    }
};

class Picture : public Bound<Fl_Box> {
public:
    // The pixel vector is kept alive because the image uses that array; pixels_ is declared before
    // image_, so it is destroyed after the image.
    Picture(const Design& design, int x, int y) : Bound(design, x, y) {
        box(FL_NO_BOX);
        if (std::optional<RgbaImage> image = DecodeGif(FindPicture(design.Picture))) {
            pixels_ = std::move(image->Pixels);
            image_ = std::make_unique<Fl_RGB_Image>(pixels_.data(), image->Width, image->Height, 4);
        }
    }
    void draw() override {
        fl_color(ToFl(ButtonFace));
        fl_rectf(x(), y(), w(), h());
        // Draws only the part of the picture that overlaps the widget: the smaller of the widget's
        // and the image's size in each direction.
        if (image_) image_->draw(x(), y(), std::min(w(), image_->w()), std::min(h(), image_->h()));
    }

private:
    std::vector<std::uint8_t> pixels_;
    std::unique_ptr<Fl_RGB_Image> image_;
};

// A classic progress bar: a thin sunken edge, filled from the left in the selection
// colour. It is drawn alike whether its group is enabled or not.
class ProgressBar : public Bound<Fl_Widget> {
public:
    ProgressBar(const Design& design, int x, int y) : Bound(design, x, y) { box(FL_NO_BOX); }
    // Out-of-range values are clamped to 0..ProgressRange, and an unchanged position skips the
    // redraw.
    void SetPosition(int position) override {
        position = std::clamp(position, 0, ProgressRange);
        if (position == design_.Position) return;
        design_.Position = position;
        redraw();
    }
    void draw() override {
        const int r = x() + w() - 1, b = y() + h() - 1;
        fl_color(ToFl(ButtonShadow));
        fl_xyline(x(), y(), r - 1);
        fl_yxline(x(), y(), b - 1);
        fl_color(ToFl(ButtonHighlight));
        fl_xyline(x(), b, r);
        fl_yxline(r, y(), b);
        // For example, a 202-pixel-wide bar has 200 inner pixels, and a position at half of
        // ProgressRange fills 100 of them.
        const int inner = w() - 2, filled = inner * design_.Position / ProgressRange;
        fl_color(ToFl(Highlight));
        fl_rectf(x() + 1, y() + 1, filled, h() - 2);
        fl_color(ToFl(ButtonFace));
        fl_rectf(x() + 1 + filled, y() + 1, inner - filled, h() - 2);
    }
};

}  // namespace

// Each object comes from new and is returned bare; callers attach it to an FLTK group with add().
// An unhandled kind gives nullptr.
Widget* MakeWidget(const Design& design, int x, int y) {
    switch (design.Kind) {
    case WidgetKind::Label: return new Label(design, x, y);
    case WidgetKind::Edit: return new Edit(design, x, y);
    case WidgetKind::Memo: return new Memo(design, x, y);
    case WidgetKind::Button: return new Button(design, x, y);
    case WidgetKind::GroupBox:
    case WidgetKind::Panel: return new Container(design, x, y);
    case WidgetKind::Picture: return new Picture(design, x, y);
    case WidgetKind::FolderList: return MakeFolderList(design, x, y);
    case WidgetKind::DriveList: return MakeDriveList(design, x, y);
    case WidgetKind::ProgressBar: return new ProgressBar(design, x, y);
    }
    return nullptr;
}

}  // namespace plat::ui
