/*
 * Runs the uninstall program with windows. Options are parsed first, and only an interactive run
 * (not silent, not help, no parse error) opens the toolkit and sends message boxes to it.
 * UninstallMain gets a factory for an UninstallWindow, a ProgressLine that shows one label; Show
 * replaces the text, repaints and pumps, so the line updates while the removal work runs without a
 * message loop.
 */
#include "app/view/uninstall_window.h"

#include <memory>

#include "app/exit_status.h"
#include "app/text_out.h"
#include "app/uninstall/uninstall_program.h"
#include "app/uninstall/uninstall_texts.h"
#include "platform/dialogs.h"
#include "platform/ui/toolkit.h"

namespace app {

namespace {

class UninstallWindow : public ProgressLine {
public:
    UninstallWindow() : form_(text::UninstallCaption, Width, Height, false) {
        plat::ui::Design line;
        line.Kind = plat::ui::WidgetKind::Label;
        line.Left = Margin;
        // This centres the line vertically: (64 - 16) / 2 = 24 pixels from the top.
        line.Top = (Height - LineHeight) / 2;
        line.Width = Width - 2 * Margin;
        line.Height = LineHeight;
        line.AutoSize = false;
        line.Text = text::Removing;
        line_ = &form_.Add(line);
        form_.Show();
        plat::ui::Pump();
    }
    // Whoever owns the window from the factory hides the form by destroying it.
    ~UninstallWindow() override { form_.Hide(); }

    void Show(const std::string& text) override {
        line_->SetText(text);
        line_->RepaintNow();
        plat::ui::Pump();
    }

private:
    static constexpr int Width = 420, Height = 64, Margin = 12, LineHeight = 16;
    plat::ui::Form form_;
    plat::ui::Widget* line_ = nullptr;
};

}  // namespace

int RunUninstallWithWindows(const std::vector<std::string>& args) {
    const CommonOptions options = ParseCommonOptions(args);
    if (!options.Silent && !options.Help && options.Error.empty()) {
        std::string error;
        if (!plat::ui::Open(error)) {
            StandardError() << "kodrix-uninstall: " << error << "; uninstall unattended with --silent (see --help)\n";
            return ExitStartFailed;
        }
        plat::SetMessageBoxHandler([](const std::string& text, const std::string& caption, unsigned flags) {
            return plat::ui::ShowMessageBox(text, caption, flags);
        });
    }
    return UninstallMain(args, [] { return std::make_unique<UninstallWindow>(); });
}

}  // namespace app
