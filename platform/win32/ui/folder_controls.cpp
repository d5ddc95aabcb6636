// The folder list (an owner-drawn list box with folder icons) and the drive selector (a
// drop-down list of the machine's drive letters).
#include <cctype>
#include <vector>

#include "platform/drives.h"
#include "platform/ui/folder_list.h"
#include "platform/win32/ui/win32_ui.h"
#include "platform/winpath.h"

namespace plat::ui {

namespace {

// Each call creates its own brush and deletes it after use, so no GDI object outlives the call.
void Fill(HDC dc, int x, int y, int w, int h, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    const RECT r{x, y, x + w, y + h};
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

void Frame(HDC dc, int x, int y, int w, int h, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    const RECT r{x, y, x + w, y + h};
    ::FrameRect(dc, &r, brush);
    ::DeleteObject(brush);
}

// 16 x 16 folder icon, open (on the path) or closed.
void DrawFolderIcon(HDC dc, int x, int y, bool open, bool active) {
    // An enabled list draws fixed yellows with a brown edge; a disabled one uses system greys.
    const COLORREF edge = active ? RGB(128, 96, 0) : ::GetSysColor(COLOR_GRAYTEXT);
    Fill(dc, x + 1, y + 4, 14, 9, active ? RGB(240, 208, 96) : ::GetSysColor(COLOR_BTNFACE));
    Frame(dc, x + 1, y + 4, 14, 9, edge);
    // The one-pixel strip above the body draws the folder's tab.
    Fill(dc, x + 2, y + 3, 5, 1, edge);
    if (!open) return;
    // For an open folder, a slanted flap is drawn over the lower half of the body, from row 8 to
    // row 12.
    const POINT flap[4] = {{x + 3, y + 8}, {x + 15, y + 8}, {x + 13, y + 12}, {x + 1, y + 12}};
    HBRUSH brush = ::CreateSolidBrush(active ? RGB(255, 240, 160) : ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN pen = ::CreatePen(PS_SOLID, 1, edge);
    // The previous brush and pen are put back before the new ones are deleted, so that objects
    // still selected into the DC are never freed.
    HGDIOBJ oldBrush = ::SelectObject(dc, brush), oldPen = ::SelectObject(dc, pen);
    ::Polygon(dc, flap, 4);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

class FolderList : public Control {
public:
    FolderList(Form::Impl& form, Control* parent, const Design& design) : Control(form, parent, design) {
        // Owner-draw with stored strings lets DrawItem paint each row while the list box still
        // keeps the names; LBS_NOINTEGRALHEIGHT keeps the designed height instead of rounding it
        // to whole rows.
        Create(L"LISTBOX",
               LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
               WS_EX_CLIENTEDGE, L"");
        ::SendMessageW(window_, LB_SETITEMHEIGHT, 0, design.ItemHeight);
        design_.Text.clear();
        SetText(GetCurrentDir());
    }

    void SetText(const std::string& folder) override {
        design_.Text = folder;
        // Rows come from the folder and its subfolders; the Open rows are the folders on the path
        // itself.
        rows_ = FolderRows(folder, Subfolders(folder));
        ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
        ::SendMessageW(window_, LB_RESETCONTENT, 0, 0);
        std::size_t current = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            ::SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(rows_[i].Name).c_str()));
            // Later Open rows overwrite earlier ones, so the deepest folder on the path is
            // selected; with no Open row, row 0 is selected.
            if (rows_[i].Open) current = i;
        }
        ::SendMessageW(window_, LB_SETCURSEL, current, 0);
        ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(window_, nullptr, TRUE);
    }

    void Notify(WORD code) override {
        // A single click only highlights; Enter is the dialog's, for its OK button.
        if (code == LBN_DBLCLK) OpenSelected();
    }

    bool DrawItem(const DRAWITEMSTRUCT& item) override {
        // An itemID of -1 arrives when an empty list takes the focus; such items and out-of-range
        // ones are reported as handled without drawing.
        if (item.itemID == static_cast<UINT>(-1) || item.itemID >= rows_.size()) return true;
        HDC dc = item.hDC;
        const RECT& r = item.rcItem;
        const bool selected = item.itemState & ODS_SELECTED;
        const bool active = ::IsWindowEnabled(window_);
        ::FillRect(dc, &r, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const FolderRow& row = rows_[item.itemID];
        // Each indent level moves the row 8 pixels right; the name starts 20 pixels after that,
        // past the 16-pixel icon.
        const int left = r.left + 2 + row.Indent * 8;
        // The 16-pixel icon is centred vertically in the item height.
        DrawFolderIcon(dc, left, r.top + (r.bottom - r.top - 16) / 2, row.Open, active);
        HGDIOBJ old = ::SelectObject(dc, OwnFont());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : active ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        RECT text{left + 20, r.top, r.right, r.bottom};
        const std::wstring name = Wide(row.Name);
        ::DrawTextW(dc, name.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, old);
        if (item.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &r);
        return true;
    }

private:
    void OpenSelected() {
        const LRESULT index = ::SendMessageW(window_, LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL returns -1 when nothing is selected.
        if (index < 0) return;
        const std::string target = FolderOfRow(design_.Text, rows_, static_cast<std::size_t>(index));
        // Double-clicking the folder that is already current neither rebuilds the list nor fires
        // OnChange.
        if (target == design_.Text) return;
        SetText(target);
        // OnChange runs after the rows and design_.Text already show the new folder.
        if (OnChange) OnChange();
    }

    std::vector<FolderRow> rows_;
};

class DriveList : public Control {
public:
    DriveList(Form::Impl& form, Control* parent, const Design& design) : Control(form, parent, design) {
        // The height given to a drop-down list is that of the field and its open list.
        design_.Height = design.Height + 200;
        Create(L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, L"");
        design_.Height = design.Height;
        // The field's text line: the control's height less its frame.
        ::SendMessageW(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), design.Height - 6);
        // Bit 0 of the mask is drive A, bit 1 is B, and so on up to Z.
        const std::uint32_t mask = GetLogicalDrives();
        for (int i = 0; i < 26; ++i)
            if (mask & (1u << i)) {
                // Letters are kept in lower case for SetText's comparison; Text returns them in
                // upper case, e.g. "C:".
                const char letter = static_cast<char>('a' + i);
                letters_.push_back(letter);
                const std::wstring name{static_cast<wchar_t>(letter), L':'};
                ::SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            }
        SetText(GetCurrentDir());
    }
    // The drive of a path.
    void SetText(const std::string& path) override {
        // Only the first character counts, lower-cased, so "C:\x" selects c:; an empty path or a
        // letter not in the list leaves the selection as it was.
        if (path.empty()) return;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
        for (std::size_t i = 0; i < letters_.size(); ++i)
            if (letters_[i] == letter) ::SendMessageW(window_, CB_SETCURSEL, i, 0);
    }
    std::string Text() const override {
        const LRESULT index = ::SendMessageW(window_, CB_GETCURSEL, 0, 0);
        // A negative index (no selection) or one beyond the letters yields an empty string.
        if (index < 0 || static_cast<std::size_t>(index) >= letters_.size()) return {};
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letters_[index])))) + ":";
    }
    void Notify(WORD code) override {
        // Only a change of selection is passed on; other combo box notifications are ignored.
        if (code == CBN_SELCHANGE && OnChange) OnChange();
    }

private:
    std::vector<char> letters_;
};

}  // namespace

std::unique_ptr<Control> NewFolderList(Form::Impl& form, Control* parent, const Design& design) {
    return std::make_unique<FolderList>(form, parent, design);
}
std::unique_ptr<Control> NewDriveList(Form::Impl& form, Control* parent, const Design& design) {
    return std::make_unique<DriveList>(form, parent, design);
}

}  // namespace plat::ui
