// The unattended install: the main window's state without a window. The install page's
// status and progress lines go to the terminal as they change; the error box's text goes
// to stderr and makes the exit status 1.
#include <iostream>

#include "app/error_box.h"
#include "app/instalator.h"
#include "app/texts.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/registry.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace app {

namespace {

std::string Utf8(const std::string& cp1250) { return plat::Cp1250ToUtf8(cp1250); }

// Windows path with its host path beside it, when the drive table knows one.
std::string Where(const std::string& winPath) {
    std::string text = Utf8(winPath);
    if (auto host = plat::ToHostPath(winPath)) text += "  (" + *host + ")";
    return text;
}

// Restores the engine's event hooks and the message box handler on the way out.
class HostHooks {
public:
    HostHooks(plat::EventHooks events, plat::MessageBoxHandler box)
        : events_(plat::SetEventHooks(std::move(events))), box_(plat::SetMessageBoxHandler(std::move(box))) {}
    ~HostHooks() {
        plat::SetEventHooks(std::move(events_));
        plat::SetMessageBoxHandler(std::move(box_));
    }
    HostHooks(const HostHooks&) = delete;
    HostHooks& operator=(const HostHooks&) = delete;

private:
    plat::EventHooks events_;
    plat::MessageBoxHandler box_;
};

void PrintSummary(TForm1& form, std::ostream& out) {
    out << "\nKodrix v2.5 is installed.\n"
        << "  files:     " << Where(form.TargetFolder) << ", " << form.NamesCount << " entries\n"
        << "  log:       " << Where(form.TargetFolder + text::LogFile) << "\n"
        << "  registry:  HKEY_CURRENT_USER\\" << text::ConfigKey << " (86 values)\n"
        << "             HKEY_CLASSES_ROOT\\KodrixFile and the keys of .php .php3 .php4 .phtml\n"
        << "             .cgi .pl .js .css .sql .thtm .eth (an older key moved to KrT.<ext>)\n";
    plat::TRegIniFile explorer("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer");
    const char* folders[] = {"Desktop", "SendTo", "Start Menu"};
    const char* label = "  shortcuts: ";
    for (const char* folder : folders) {
        std::string dir = explorer.ReadString("Shell Folders", folder, "");
        out << label << Where(dir + "\\" + form.Link.LinkName) << "\n";
        label = "             ";
    }
}

}  // namespace

std::optional<std::string> InstallFolderArgument(const std::string& utf8) {
    if (!utf8.empty() && utf8.front() == '/') {
        auto win = plat::FromHostPath(utf8);
        if (!win) return std::nullopt;
        return plat::Utf8ToCp1250(*win);  // FromHostPath answers the host's UTF-8 names
    }
    return plat::Utf8ToCp1250(utf8);
}

int RunSilent(const Options& options, std::ostream& out, std::ostream& err) {
    Application application;
    TForm1& form = *application.Form1;
    if (options.Folder) {
        auto folder = InstallFolderArgument(*options.Folder);
        if (!folder) {
            err << "kodrix-setup: not a folder of this machine: " << *options.Folder << "\n";
            return 2;
        }
        form.Edit1.Text = *folder;
    }

    // On a terminal the progress line rewrites itself; elsewhere every one is kept.
    std::string shownStatus, shownProgress;
    bool progressPending = false;
    auto endProgress = [&] {
        if (progressPending) out << "\r\033[K";
        progressPending = false;
    };
    form.OnRepaint = [&](Control& control) {
        if (&control == &form.Status && control.Text != shownStatus) {
            shownStatus = control.Text;
            endProgress();
            out << Utf8(shownStatus) << std::endl;
        } else if (&control == &form.Label5 && control.Text != shownProgress) {
            shownProgress = control.Text;
            if (options.LiveProgress) {
                out << "\r\033[K  " << Utf8(shownProgress) << std::flush;
                progressPending = true;
            } else {
                out << "  " << Utf8(shownProgress) << "\n";
            }
        }
    };
    // The timer ticks whenever the engine lets messages through.
    plat::EventHooks events;
    events.pump = [&form] {
        if (form.Timer1.Enabled) form.Timer1Timer();
    };
    HostHooks hooks(std::move(events), [&err](const std::string& text, const std::string& caption, unsigned) {
        err << Utf8(caption) << ": " << Utf8(text) << "\n";
        return plat::IdOk;
    });

    try {
        form.BitBtn1Click();  // welcome page -> install page
        form.BitBtn1Click();  // the install sequence
    } catch (const std::exception& error) {
        endProgress();
        out.flush();
        err << "kodrix-setup: " << Utf8(ErrorBoxText(error.what())) << "\n";
        return 1;
    }
    endProgress();
    PrintSummary(form, out);
    return 0;
}

}  // namespace app
