// TForm1: the installer's main window. Three pages share one area (welcome text,
// install group, finish group); the next button walks through them and runs the install
// sequence, which drives extraction, configuration, associations and shortcuts and
// records what it made in the uninstall log.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/tool_search.h"
#include "app/uninstall_log.h"
#include "app/window.h"
#include "components/cpuspeed.h"
#include "components/links.h"

namespace app {

class TForm2;

inline constexpr std::int32_t NamesLimit = 3000;  // slots 1 to 3000; slot 0 is never used

class TForm1 : public Window {
public:
    TForm1();

    // Controls, in creation order.
    Control Image1, Label1, Label4, Label6, Memo1, BitBtn1, BitBtn2, GroupBox1, GroupBox2;
    Control Label2, Status, Label5, Edit1, BitBtn3;  // in GroupBox1
    Control Label3;                                  // in GroupBox2
    components::TLink Link;
    components::TCPUSpeed CPU;
    Timer Timer1;

    // Install state.
    TextFile UninstallLog;
    std::vector<std::string> NamesTable;  // 3001 slots
    std::int32_t NamesCount = 0;
    std::string CurrentItem;
    ToolFields Tools;  // the configuration's thirteen tool fields
    std::string TargetFolder;

    // Event handlers.
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void Label4Click();
    void Timer1Timer();

    // The install sequence (the install page's next button).
    void Install();
    void Dekompresja();
    void Rejestracja();
    bool Zarejestrowany(const std::string& extension);
    void Skojarz(const std::string& extension);
    void SzukajPRG(const std::string& folder);
    void SzukajDOD(const std::string& folder);

    // Host services. Empty hooks do nothing.
    TForm2* Form2 = nullptr;                                  // the folder chooser
    std::function<void(const std::string& url)> OnOpenUrl;   // the shell's "open" verb
    std::function<void()> OnBeep;                             // the default beep
    // The payload archive's bytes; by default the running program's "ZIP" resource 1.
    std::function<std::vector<unsigned char>()> LoadPayload;

private:
    void SetStatus(const char* text);
    void ShowProgress(const std::string& folder);
    void WriteNames();
};

// The extensions the editor takes over, in the order they are associated.
extern const char* const Extensions[11];

}  // namespace app
