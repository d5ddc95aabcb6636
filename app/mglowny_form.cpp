// The main window's layout: controls, positions and settings at 96 pixels per inch.
#include "app/mglowny.h"
#include "app/texts.h"
#include "app/welcome_text.h"

namespace app {

namespace {

// Only name, kind, parent and geometry are set here; fonts, texts and tab order come in the
// constructor body.
Control Make(const char* name, ControlKind kind, Control* parent, int left, int top, int width,
             int height) {
    Control c;
    c.Name = name;
    c.Kind = kind;
    c.Parent = parent;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    return c;
}

FontDesign TitleFont(Rgb colour) {
    FontDesign f;
    f.HeightPx = 32;
    f.Bold = true;
    f.Italic = true;
    f.SystemTextColour = false;
    f.Colour = colour;
    return f;
}

}  // namespace

const char* const Extensions[11] = {"PHP", "PHP3", "PHP4", "PHTML", "CGI", "PL",
                                    "JS",  "CSS",  "SQL",  "THTM",  "ETH"};

// Initialisers run in declaration order, so both group boxes exist before their children store
// their addresses. NamesTable gets NamesLimit + 1 = 3001 entries, so index 3000 is in range.
TForm1::TForm1()
    : Image1(Make("Image1", ControlKind::Picture, nullptr, 8, 8, 81, 169)),
      Label1(Make("Label1", ControlKind::Label, nullptr, 256, 0, 225, 37)),
      Label4(Make("Label4", ControlKind::Label, nullptr, 96, 152, 130, 13)),
      Label6(Make("Label6", ControlKind::Label, nullptr, 259, 1, 225, 37)),
      Memo1(Make("Memo1", ControlKind::Memo, nullptr, 96, 40, 385, 105)),
      BitBtn1(Make("BitBtn1", ControlKind::Button, nullptr, 400, 152, 81, 25)),
      BitBtn2(Make("BitBtn2", ControlKind::Button, nullptr, 312, 152, 75, 25)),
      GroupBox1(Make("GroupBox1", ControlKind::GroupBox, nullptr, 96, 40, 385, 97)),
      GroupBox2(Make("GroupBox2", ControlKind::GroupBox, nullptr, 96, 40, 385, 105)),
      Label2(Make("Label2", ControlKind::Label, &GroupBox1, 24, 32, 39, 13)),
      Status(Make("Status", ControlKind::Label, &GroupBox1, 24, 56, 337, 13)),
      Label5(Make("Label5", ControlKind::Label, &GroupBox1, 51, 72, 294, 13)),
      Edit1(Make("Edit1", ControlKind::Edit, &GroupBox1, 72, 28, 249, 21)),
      BitBtn3(Make("BitBtn3", ControlKind::Button, &GroupBox1, 324, 28, 25, 21)),
      Label3(Make("Label3", ControlKind::Label, &GroupBox2, 72, 48, 252, 16)),
      NamesTable(NamesLimit + 1) {
    Caption = text::FormCaption;
    ClientWidth = 487;
    ClientHeight = 186;

    Image1.Picture = "side";  // 77 x 159, top left, not stretched
    // Label1 is the light-blue copy at 256,0. Label6, the navy title, sits at 259,1 on top of it,
    // 3 pixels right and 1 lower.
    Label1.Text = text::ProductTitle;
    Label1.Font = TitleFont({130, 130, 238});
    Label1.Transparent = true;
    Label4.Text = text::HomePage;
    Label4.Font.SystemTextColour = false;
    Label4.Font.Colour = {0, 0, 255};
    Label4.Font.Underline = true;
    Label4.HandCursor = true;
    Label6.Text = text::ProductTitle;
    Label6.Font = TitleFont({0, 0, 128});
    Label6.Transparent = true;
    Memo1.Lines = WelcomeText();
    Memo1.ReadOnly = true;
    Memo1.VerticalScrollBar = true;
    // Tab order counts within each parent: 0 to 4 for the form's controls, then 0 and 1 for Edit1
    // and BitBtn3 inside GroupBox1.
    Memo1.TabOrder = 0;
    BitBtn1.Text = text::Next;
    BitBtn1.Default = true;
    BitBtn1.Glyph = "next";
    BitBtn1.TabOrder = 1;
    BitBtn2.Text = text::Cancel;
    BitBtn2.Cancel = true;
    BitBtn2.Glyph = "cancel";
    BitBtn2.TabOrder = 2;
    GroupBox1.Text = text::InstallGroup;
    GroupBox1.Visible = false;
    GroupBox1.TabOrder = 3;
    GroupBox2.Text = text::FinishGroup;
    GroupBox2.Visible = false;
    GroupBox2.TabOrder = 4;

    Label2.Text = text::FolderLabel;  // Alt+K focuses Edit1
    Status.AutoSize = false;
    Label5.AutoSize = false;
    // Install takes this box as the target folder; if it is left empty, the current folder is
    // used.
    Edit1.Text = text::DefaultFolder;
    Edit1.TabOrder = 0;
    BitBtn3.Glyph = "browse";
    BitBtn3.TabOrder = 1;

    Label3.Text = text::Success;
    Label3.Font.HeightPx = 13;
    Label3.Font.Bold = true;

    // FileName is the bare program name; Install prefixes TargetFolder before CreateLink.
    // Shortcuts go to the desktop, the Start menu and Send To.
    Link.FileName = text::ProgramFile;
    Link.LinkName = text::LinkName;
    Link._Desktop = true;
    Link._Programs = false;
    Link._MenuStart = true;
    Link._SendTo = true;
    Link._StartUp = false;
    Link._Favorites = false;

    // Parents are added before their children.
    for (Control* c : {&Image1, &Label1, &Label4, &Label6, &Memo1, &BitBtn1, &BitBtn2, &GroupBox1,
                       &GroupBox2, &Label2, &Status, &Label5, &Edit1, &BitBtn3, &Label3})
        Add(*c);
    // The welcome text has focus first; BitBtn1Click moves focus to Edit1 when the install group
    // appears.
    SetFocus(Memo1);
}

}  // namespace app
