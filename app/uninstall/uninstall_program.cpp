/*
 * Runs the uninstall program. It parses its options and answers help and command-line mistakes.
 * Then, holding the machine lock, it finds the install folder, reads and checks its uninstall
 * plan, settles an install left unfinished, asks for consent and hands the plan to Uninstaller.
 * Voice decides for each message whether it reaches the standard streams, a message box or nobody,
 * and copies it into the action log. The exit statuses set apart a refusal before any removal, a
 * cancellation, a partial removal and a completed one.
 */
#include "app/uninstall/uninstall_program.h"

#include <cstdio>

#include "app/action_log.h"
#include "app/case_fold.h"
#include "app/exit_status.h"
#include "app/folder_text.h"
#include "app/log_place.h"
#include "app/silent.h"
#include "app/texts.h"
#include "app/safety_texts.h"
#include "app/uninstall/uninstall_texts.h"
#include "app/withdraw.h"
#include "app/uninstall/uninstaller.h"
#include "app/uninstall_entry.h"
#include "platform/dialogs.h"
#include "platform/command_line.h"
#include "platform/file.h"
#include "platform/fileinfo.h"
#include "platform/machine.h"
#include "platform/self_removal.h"
#include "platform/terminal.h"
#include "platform/textcodec.h"
#include "platform/winpath.h"

namespace app {

namespace {

constexpr const char* ProgramName = "kodrix-uninstall";

// printf with one Windows-1250 text argument.
std::string Format(const char* pattern, const std::string& argument) {
    // The first call only measures the text. The buffer gets one more byte for the terminator that
    // snprintf writes, and that byte is then dropped.
    const int n = std::snprintf(nullptr, 0, pattern, argument.c_str());
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, argument.c_str());
    text.pop_back();
    return text;
}

std::string Utf8(const std::string& cp1250) { return plat::Cp1250ToUtf8(cp1250); }

std::string WithBackslash(std::string folder) {
    // For example, "D:\Kx" becomes "D:\Kx\", and a path that already ends that way is left alone.
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// The folder to uninstall: the one given, else the running Uninstall.exe's own, else the
// one the list of installed programs names, else the default.
std::optional<std::string> InstallFolder(const CommonOptions& options) {
    std::optional<std::string> folder;
    if (options.Folder) {
        folder = InstallFolderArgument(*options.Folder);
        // A folder that is given but rejected ends the search; there is no fallback to the other
        // sources.
        if (!folder) return std::nullopt;
    } else if (const auto self = plat::ProgramPath();
               self && self->size() > std::string_view(text::UninstallProgram).size() &&
               SameIgnoringCase(self->substr(self->find_last_of('\\') + 1), text::UninstallProgram)) {
        folder = self->substr(0, self->find_last_of('\\') + 1);
    } else if (auto installed = InstalledFolder()) {
        folder = std::move(installed);
    } else {
        folder = text::DefaultFolder;
    }
    return plat::FullWindowsPath(WithBackslash(*folder));
}

std::string RefusalText(const PlanReading& reading) {
    switch (reading.Problem) {
        case PlanProblem::LogMissing: return Format(text::LogMissing, reading.File);
        case PlanProblem::LogUnreadable:
        // An unreadable log gets the same text as a damaged one.
        case PlanProblem::LogDamaged: return Format(text::LogDamaged, reading.File);
        case PlanProblem::RecordMissing: return Format(text::RecordMissing, reading.File);
        case PlanProblem::RecordDamaged: return Format(text::RecordDamaged, reading.File);
        case PlanProblem::None: break;
    }
    return {};
}

std::string KeptText(const KeptItem& kept) {
    switch (kept.Reason) {
        case KeptReason::ChangedFile: return Format(text::KeptChanged, kept.What);
        case KeptReason::NotAFile: return Format(text::KeptNotAFile, kept.What);
        case KeptReason::UnrecordedFile: return Format(text::KeptUnrecorded, kept.What);
        case KeptReason::FolderWithUserFiles: return Format(text::KeptUserFiles, kept.What);
        case KeptReason::ForeignAssociation: return Format(text::KeptAssociation, kept.What);
        case KeptReason::ForeignShortcut: return Format(text::KeptShortcut, kept.What);
    }
    // A reason outside the listed ones falls back to the bare path.
    return kept.What;
}

// The closing message: done, what was kept, what could not be removed (Windows-1250).
std::string ReportText(const UninstallReport& report) {
    // The removal text appears only when nothing failed, and each further section is set off by a
    // blank line.
    std::string message = report.Failed.empty() ? text::Removed : "";
    if (!report.Kept.empty()) {
        message += std::string(message.empty() ? "" : "\n\n") + text::KeptHeading;
        for (const KeptItem& kept : report.Kept) message += "\n  " + KeptText(kept);
    }
    if (!report.Failed.empty()) {
        message += std::string(message.empty() ? "" : "\n\n") + text::FailedHeading;
        // Failure reasons are UTF-8 and are converted lossily so they can join the Windows-1250
        // message.
        for (const FailedItem& failed : report.Failed) message += "\n  " + failed.What + ": " + plat::Utf8ToCp1250Lossy(failed.Reason);
    }
    return message;
}

// Where the program speaks: the standard streams, or message boxes for a person at the
// desktop; unattended without streams it says nothing and only the exit status tells.
// Everything it says also goes to the log, when one is asked for.
class Voice {
public:
    Voice(bool silent, TextOut& out, TextOut& err, ActionLog& log)
        : silent_(silent), streams_(plat::ErrorStreamIsOpen()), out_(out), err_(err), log_(log) {}

    bool Interactive() const { return !silent_; }
    ActionLog& Log() { return log_; }
    void Error(const std::string& cp1250) { Show(cp1250, !silent_); }
    // A mistake in the command line: a person typed it, so it is shown even unattended.
    void CommandLineError(const std::string& cp1250) { Show(cp1250, true); }
    bool Confirm(const std::string& cp1250) {
        // In an unattended run consent is assumed without a box, and the log line records which
        // way it went.
        const bool yes =
            silent_ || plat::ShowMessageBox(cp1250, text::UninstallTitle, plat::MbYesNo | plat::MbIconQuestion) == plat::IdYes;
        log_.WriteCp1250(cp1250 + (silent_ ? " (unattended: yes)" : yes ? " yes" : " no"));
        return yes;
    }
    void Progress(const std::string& cp1250) {
        log_.WriteCp1250("removing: " + cp1250);
        // Standard output gets progress only in unattended runs; interactive runs see it in the
        // progress window.
        if (streams_ && silent_) out_ << "  " << Utf8(cp1250) << "\n";
    }
    void Report(const UninstallReport& report) {
        const std::string message = ReportText(report);
        log_.WriteCp1250(message);
        if (!silent_) {
            // Any failure gives the error icon, a run with nothing kept gives the information
            // icon, and kept items alone give the warning icon.
            const unsigned icon = !report.Failed.empty() ? plat::MbIconError
                                  : report.Kept.empty()  ? plat::MbIconInformation
                                                         : plat::MbIconWarning;
            plat::ShowMessageBox(message, text::UninstallTitle, plat::MbOk | icon);
        } else if (streams_) {
            (report.Failed.empty() ? out_ : err_) << Utf8(message) << "\n";
        }
    }

private:
    void Show(const std::string& cp1250, bool boxWithoutStreams) {
        log_.WriteCp1250("failed: " + cp1250);
        // In an unattended run without streams, Error reaches only the log, because
        // boxWithoutStreams is false then.
        if (streams_) err_ << ProgramName << ": " << Utf8(cp1250) << "\n";
        else if (boxWithoutStreams) plat::ShowMessageBox(cp1250, text::UninstallTitle, plat::MbOk | plat::MbIconError);
    }

    bool silent_, streams_;
    TextOut& out_;
    TextOut& err_;
    ActionLog& log_;
};

// The log that the command line asks for; a new file's default place is known once the
// machine is open. A log that cannot be written is said and the run goes on.
void OpenLog(const CommonOptions& options, ActionLog& log, TextOut& err) {
    // Nothing happens without a log option, or when the log is already open.
    if (!options.Log || log.IsOpen()) return;
    if (const std::string failure = OpenLogAt(log, *options.Log, "uninstall"); !failure.empty()) {
        if (plat::ErrorStreamIsOpen())
            err << ProgramName << ": the log cannot be written, the uninstall goes on without it: " << failure << "\n";
        return;
    }
    // An empty log argument means a default place, so the chosen path is printed and flushed at
    // once.
    if (options.Log->empty() && plat::ErrorStreamIsOpen()) StandardOutput() << ProgramName << ": log: " << log.Path() << EndLine;
    std::string line = "Kodrix v2.5 uninstall; options: ";
    line += options.Silent ? "unattended" : "with questions";
    if (options.Folder) line += ", folder \"" + *options.Folder + "\"";
    log.Write(line);
}

int Uninstall(const CommonOptions& options, Voice& voice, const ProgressLineFactory& progressWindow) {
    // Held to the end, from before the registry is read: another install or uninstall
    // would write its own copy of it over ours.
    std::optional<plat::MachineLock> lock;
    try {
        // An empty result means another process holds the lock. Any MachineError from taking the
        // lock or opening the machine ends the run as a start-up failure.
        lock = plat::TryLockMachine();
        if (!lock) {
            voice.Error(text::OtherInstallRunning);
            return ExitRefused;
        }
        plat::OpenMachine();
    } catch (const plat::MachineError& error) {
        voice.Error(plat::Utf8ToCp1250Lossy(error.what()));
        return ExitStartFailed;
    }
    // The log opens only after OpenMachine, because a new log's default place is known only then.
    OpenLog(options, voice.Log(), StandardError());
    const std::optional<std::string> folder = InstallFolder(options);
    if (!folder) {
        voice.Error("not a folder of this machine: " + plat::Utf8ToCp1250Lossy(*options.Folder));
        return ExitStartFailed;
    }
    PlanReading reading = ReadUninstallPlan(*folder);
    // An install that a kill stopped part way left its undo journal: it is taken back
    // first (once the user has agreed), and what it replaced is then removed.
    const bool unfinished = plat::ReadAttributes(*folder + text::UndoFile) != plat::InvalidFileAttributes;
    if (reading.Problem != PlanProblem::None && !unfinished) {
        voice.Error(RefusalText(reading));
        return ExitRefused;
    }
    try {
        plat::CheckMachineFree();
    } catch (const plat::MachineError& error) {
        // The machine's own error text is followed by the busy text; nothing has been changed yet.
        voice.Error(plat::Utf8ToCp1250Lossy(error.what()) + " " + text::MachineBusy);
        return ExitRefused;
    }
    const std::string editor = *folder + text::ProgramFile;
    // A running editor refuses the uninstall before any question is asked.
    if (plat::FileInUse(editor)) {
        voice.Error(Format(text::EditorRunning, editor));
        return ExitRefused;
    }
    const std::string question = ShownFolder(*folder);
    // Declining returns before anything is touched.
    if (!voice.Confirm(Format(text::UninstallQuestion, question))) return ExitCancelled;
    if (unfinished) {
        const UnfinishedInstall settled = SettleUnfinishedInstall(*folder);
        if (!settled.Left.empty()) {
            voice.Error(Format(text::UnfinishedNotWithdrawn, question) + "\r\n" + DescribeLeftBehind(settled.Left));
            // A journal that could not be taken back refuses the run if the journal was damaged,
            // and otherwise ends it as a partial result.
            return settled.Damaged ? ExitRefused : ExitIncomplete;
        }
        // Settling may have changed the folder, so the plan is read again. A missing log now means
        // there is nothing to remove, and this is shown as an empty, successful report.
        reading = ReadUninstallPlan(*folder);
        if (reading.Problem == PlanProblem::LogMissing) {  // nothing of an earlier install was there
            voice.Report({});
            return ExitDone;
        }
        if (reading.Problem != PlanProblem::None) {
            voice.Error(RefusalText(reading));
            return ExitRefused;
        }
    }

    Uninstaller uninstaller(std::move(reading.Plan));
    // RunningProgram is set only when this program is the folder's own uninstall program, compared
    // over the whole path in any case.
    if (const auto self = plat::ProgramPath(); self && SameIgnoringCase(*self, *folder + text::UninstallProgram))
        uninstaller.RunningProgram = *self;
    // A progress window is made only for interactive runs that have a factory.
    std::unique_ptr<ProgressLine> window = voice.Interactive() && progressWindow ? progressWindow() : nullptr;
    uninstaller.OnProgress = [&](const std::string& what) {
        voice.Progress(what);
        if (window) window->Show(what);
    };
    const UninstallReport report = uninstaller.Run();
    // The window is destroyed before the report box, so the two are not shown together.
    window.reset();
    voice.Report(report);
    // Kept items alone still count as done; any failure makes the run incomplete.
    return report.Failed.empty() ? ExitDone : ExitIncomplete;
}

}  // namespace

void PrintUninstallUsage(TextOut& out) {
    out << "usage: kodrix-uninstall [--silent] [--dir=FOLDER] [--log=FILE] | --help\n"
           "       Uninstall.exe [/S] [/LOG[=FILE]] [/D=FOLDER] | /?\n"
           "\n"
           "Removes Kodrix v2.5: the files the installer wrote (a file changed since is kept),\n"
           "its folders once empty, its shortcuts, its configuration, its file associations\n"
           "(the previous program gets them back) and its entry in the list of programs.\n"
           "\n"
           "  --silent, /S   no questions, no window; what is kept is printed here\n"
           "  --dir=FOLDER   the install folder (default: Uninstall.exe's own folder, else\n"
           "                 the one the list of installed programs names, else C:\\Kodrixv2.5)\n"
           "  --log=FILE     one line per action with its time, in FILE (UTF-8, CR LF);\n"
           "                 /LOG alone: a new file in the user's temporary folder\n"
           "\n"
           "Exit status: 0 removed (kept files named), 1 bad command line or start-up,\n"
           "2 cancelled, 3 refused before removing anything (no or damaged uninstall log,\n"
           "the editor running, the machine busy), 5 removed in part (the failures named).\n";
}

int UninstallMain(const std::vector<std::string>& args, const ProgressLineFactory& progressWindow) {
    // When the arguments ask for the self-removal step, that step runs and the program ends here
    // as done.
    if (plat::RunRemovalIfAsked(args)) return ExitDone;
    const CommonOptions options = ParseCommonOptions(args, plat::RawArguments());
    // The usage text is built in memory so it can be folded into an error message or a box.
    TextBuffer usage;
    ActionLog log;
    Voice voice(options.Silent, StandardOutput(), StandardError(), log);
    if (!options.Error.empty()) {
        PrintUninstallUsage(usage);
        // A command-line mistake carries the usage text with it and is shown even in unattended
        // runs.
        voice.CommandLineError(options.Error + "\n" + plat::Utf8ToCp1250Lossy(usage.Text()));
        return ExitStartFailed;
    }
    if (options.Help) {
        PrintUninstallUsage(usage);
        // Help goes to standard output when the error stream is open, and otherwise into an
        // information box.
        if (plat::ErrorStreamIsOpen()) StandardOutput() << usage.Text();
        else plat::ShowMessageBox(plat::Utf8ToCp1250Lossy(usage.Text()), text::UninstallTitle, plat::MbOk | plat::MbIconInformation);
        return ExitDone;
    }
    const int status = Uninstall(options, voice, progressWindow);
    // Every way out of Uninstall ends here, so its status is always written to the log.
    log.Write("exit status " + std::to_string(status));
    return status;
}

}  // namespace app
