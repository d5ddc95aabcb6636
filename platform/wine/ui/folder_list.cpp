// The folder list (a browser with folder icons) and the drive selector (a choice of the
// machine's drive letters).
#include <FL/Fl_Choice.H>
#include <FL/Fl_Hold_Browser.H>

#include "platform/drives.h"
#include "platform/ui/folder_list.h"
#include "platform/wine/ui/fl_common.h"
#include "platform/winpath.h"

namespace plat::ui {

namespace {

// 16 x 16 folder icon, open (on the path) or closed.
void DrawFolderIcon(int x, int y, bool open, bool active) {
    // An inactive list draws grey icons on the button face colour.
    const Fl_Color edge = active ? fl_rgb_color(128, 96, 0) : ToFl(GrayText);
    const Fl_Color fill = active ? fl_rgb_color(240, 208, 96) : ToFl(ButtonFace);
    fl_color(fill);
    fl_rectf(x + 1, y + 4, 14, 9);
    fl_color(edge);
    fl_rect(x + 1, y + 4, 14, 9);
    fl_line(x + 2, y + 3, x + 6, y + 3);
    // An open folder gets a slanted front flap, filled and then outlined.
    if (open) {
        fl_color(active ? fl_rgb_color(255, 240, 160) : ToFl(ButtonHighlight));
        fl_polygon(x + 3, y + 8, x + 15, y + 8, x + 13, y + 12, x + 1, y + 12);
        fl_color(edge);
        fl_loop(x + 3, y + 8, x + 15, y + 8, x + 13, y + 12, x + 1, y + 12);
    }
}

// A browser whose lines match rows_ one to one: line n shows rows_[n-1], which item_draw and
// OpenRow rely on. folder_ is the folder shown, and SetText rebuilds both the rows and the lines
// from it.
class FolderList : public Fl_Hold_Browser, public Widget {
public:
    FolderList(const Design& design, int x, int y)
        : Fl_Hold_Browser(x, y, design.Width, design.Height), itemHeight_(design.ItemHeight) {
        box(FL_NO_BOX);
        color(FL_WHITE);
        selection_color(ToFl(Highlight));
        textfont(DialogFont(false, false));
        textsize(design.Font.HeightPx);
        has_scrollbar(VERTICAL);
        scrollbar_width(16);
        // Shrinks the browser 2 px on every side so draw() can paint the sunken frame in that
        // margin.
        Fl_Hold_Browser::resize(x + 2, y + 2, design.Width - 4, design.Height - 4);
        // The callback also runs when the selection is unchanged, so a double click on the row
        // already selected still opens it.
        when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
        callback([](Fl_Widget* w, void*) {
            auto* self = static_cast<FolderList*>(w);
            // A single click only highlights; a double click opens the row.
            if (Fl::event_clicks() > 0 && self->value() > 0) {
                Fl::event_clicks(0);  // one double click opens one row
                self->OpenRow(static_cast<std::size_t>(self->value() - 1));
            }
        });
        SetText(GetCurrentDir());
    }

    void SetText(const std::string& folder) override {
        folder_ = folder;
        // rows_ must be rebuilt before the lines are added, because item_draw reads it for every
        // line.
        rows_ = FolderRows(folder_, Subfolders(folder_));
        clear();
        for (const FolderRow& row : rows_) add(ToUtf8(row.Name).c_str());
        std::size_t current = 0;
        // The last open row is the current folder; if no row is open, the first row is selected.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].Open) current = i;
        if (!rows_.empty()) {
            // FLTK browser lines are numbered from 1.
            value(static_cast<int>(current) + 1);
            middleline(static_cast<int>(current) + 1);
        }
        redraw();
    }
    std::string Text() const override { return folder_; }
    void SetVisible(bool visible) override { visible ? show() : hide(); }
    void SetEnabled(bool enabled) override { enabled ? activate() : deactivate(); }
    void Focus() override { take_focus(); }
    void RepaintNow() override { redraw(); Fl::flush(); }

    void OpenRow(std::size_t index) {
        const std::string target = FolderOfRow(folder_, rows_, index);
        // Opening the row of the folder already shown changes nothing and does not fire OnChange.
        if (target == folder_) return;
        SetText(target);
        if (OnChange) OnChange();
    }

    void draw() override {
        Fl_Hold_Browser::draw();
        DrawSunken(x() - 2, y() - 2, w() + 4, h() + 4);
    }
    int handle(int event) override {
        // Enter opens a row only while the list has focus and a row is selected.
        if (event == FL_KEYBOARD && Fl::event_key() == FL_Enter && value() > 0 && Fl::focus() == this) {
            OpenRow(static_cast<std::size_t>(value() - 1));
            return 1;
        }
        // Escape is reported as not handled, so the browser's own handling never consumes it.
        if (event == FL_KEYBOARD && Fl::event_key() == FL_Escape) return 0;
        return Fl_Hold_Browser::handle(event);
    }

protected:
    int item_height(void*) const override { return itemHeight_; }
    void item_draw(void* item, int X, int Y, int W, int H) const override {
        const int line = lineno(item) - 1;
        if (line < 0 || static_cast<std::size_t>(line) >= rows_.size()) return;
        const FolderRow& row = rows_[static_cast<std::size_t>(line)];
        // Each level indents 8 px; the text starts 20 px after the indent, past the 16 px icon.
        const int left = X + 2 + row.Indent * 8;
        // The icon is centred vertically in the row's height.
        DrawFolderIcon(left, Y + (H - 16) / 2, row.Open, active_r());
        fl_font(textfont(), textsize());
        fl_color(item_selected(item) ? FL_WHITE : (active_r() ? ToFl(WindowText) : ToFl(GrayText)));
        fl_draw(item_text(item), left + 20, Y, W - (left + 20 - X), H, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    }

private:
    int itemHeight_;
    std::string folder_;
    std::vector<FolderRow> rows_;
};

// letters_ runs parallel to the choice entries: entry i shows letters_[i].
class DriveList : public Fl_Choice, public Widget {
public:
    DriveList(const Design& design, int x, int y) : Fl_Choice(x, y, design.Width, design.Height) {
        textfont(DialogFont(false, false));
        textsize(design.Font.HeightPx);
        down_box(FL_FLAT_BOX);
        color(FL_WHITE);
        const std::uint32_t mask = GetLogicalDrives();
        // Bit i of the mask stands for letter 'a' + i; a mask of 0b101 adds a: and c:.
        for (int i = 0; i < 26; ++i)
            if (mask & (1u << i)) {
                const char letter = static_cast<char>('a' + i);
                letters_.push_back(letter);
                add(std::string(1, letter).append(":").c_str(), 0, nullptr);
            }
        SetText(GetCurrentDir());
        callback([](Fl_Widget* w, void*) {
            auto* self = static_cast<DriveList*>(w);
            if (self->value() >= 0 && self->OnChange) self->OnChange();
        });
    }
    // The drive of a path.
    void SetText(const std::string& path) override {
        // Only the first character counts; a letter that is not listed leaves the selection
        // unchanged.
        if (path.empty()) return;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
        for (std::size_t i = 0; i < letters_.size(); ++i)
            if (letters_[i] == letter) value(static_cast<int>(i));
    }
    std::string Text() const override {
        if (value() < 0 || static_cast<std::size_t>(value()) >= letters_.size()) return {};
        // Entries show lowercase letters, but the text answered is uppercase, such as "C:".
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letters_[value()])))) + ":";
    }
    void SetVisible(bool visible) override { visible ? show() : hide(); }
    void SetEnabled(bool enabled) override { enabled ? activate() : deactivate(); }
    void Focus() override { take_focus(); }
    void RepaintNow() override { redraw(); Fl::flush(); }

private:
    std::vector<char> letters_;
};

}  // namespace

// Each widget is built inside FLTK's current group.
Widget* MakeFolderList(const Design& design, int x, int y) { return new FolderList(design, x, y); }
Widget* MakeDriveList(const Design& design, int x, int y) { return new DriveList(design, x, y); }

}  // namespace plat::ui
