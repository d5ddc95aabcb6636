// The main window's event handlers and the install sequence.
#include "app/mglowny.h"

#include <algorithm>

#include "app/associations.h"
#include "app/texts.h"
#include "app/unit2.h"
#include "platform/io_error.h"
#include "platform/winpath.h"

namespace app {

// The visible page decides the step. From the finish page it closes, and from the welcome text it
// moves to the install group. From the install group it runs Install.
void TForm1::BitBtn1Click() {
    if (GroupBox2.Visible) {
        Close();
    } else if (Memo1.Visible) {
        Memo1.Visible = false;
        GroupBox1.Visible = true;
        SetFocus(Edit1);
    } else {
        Install();
    }
}

void TForm1::BitBtn2Click() { Close(); }

void TForm1::BitBtn3Click() {
    // With no chooser set, the browse button does nothing.
    if (Form2) Form2->ShowModal();
}

void TForm1::Label4Click() {
    if (OnOpenUrl) OnOpenUrl(Label4.Text);
}

void TForm1::Timer1Timer() {
    Label5.Text = CurrentItem;
    Repaint(Label5);
}

void TForm1::SetStatus(const char* text) {
    Status.Text = text;
    Repaint(Status);
}

void TForm1::Install() {
    SetStatus(text::Copying);
    // Every input, the group included, is disabled, so no second click can reach the sequence
    // while it runs.
    for (Control* c : {&Edit1, &Label2, &BitBtn1, &BitBtn2, &BitBtn3, &GroupBox1}) {
        c->Enabled = false;
        Repaint(*c);
    }

    // An empty folder box means the current folder. A missing final backslash is added ("C:\X"
    // becomes "C:\X\"), so file names can be appended directly.
    TargetFolder = Edit1.Text.empty() ? ".\\" : Edit1.Text;
    if (TargetFolder.back() != '\\') TargetFolder += '\\';
    // One level only, and quietly: an existing folder is fine, a missing parent shows
    // when the log cannot be created.
    plat::MakeDir(TargetFolder);

    UninstallLog.Rewrite(TargetFolder + text::LogFile);
    // Closing the log on failure must not hide the original error. A close error is swallowed, and
    // the first exception is rethrown.
    try {
        for (const std::string& line : UninstallHeadLines(CPU.WinDir())) UninstallLog.WriteLine(line);
        SetStatus(text::Unpacking);
        Dekompresja();
        Rejestracja();
        SetStatus(text::Shortcuts);
        for (const char* extension : Extensions) Skojarz(extension);
        Link.FileName = TargetFolder + Link.FileName;
        Link.CreateLink();
        UninstallLog.Close();
    } catch (...) {
        // Whatever was installed stays recorded.
        try {
            UninstallLog.Close();
        } catch (const std::exception&) {
        }
        throw;
    }

    // Only a completed sequence gets here. The next button, now "Finish", hits the finish-page
    // branch and closes. Cancel stays disabled.
    BitBtn1.Enabled = true;
    BitBtn1.Text = text::Finish;
    Repaint(BitBtn1);
    BitBtn2.Enabled = false;
    Repaint(BitBtn2);
    GroupBox1.Visible = false;
    GroupBox2.Visible = true;
    if (OnBeep) OnBeep();
}

bool TForm1::Zarejestrowany(const std::string& extension) { return app::Zarejestrowany(extension); }

void TForm1::Skojarz(const std::string& extension) { app::Skojarz(extension, TargetFolder); }

}  // namespace app
