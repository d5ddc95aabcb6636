/*
 * Writes and reads back the undo journal's tab-separated lines. UndoJournalWriter expects Create
 * first, which writes the header line, then any number of Add calls, each turning one step into
 * its line or lines through StepLines, and finally Finish, which appends the closing marker, or
 * Close. ParseUndoJournal rebuilds the steps in the order written and hands each "tree" block to
 * ParseSnapshot.
 */
#include "app/undo_journal.h"

#include "app/tab_fields.h"


namespace app {

namespace {

constexpr std::string_view FirstLine = "Kodrix undo journal 1";
constexpr std::string_view FolderTag = "folder";
constexpr std::string_view FileTag = "file";
constexpr std::string_view AsideTag = "aside";
constexpr std::string_view FinishedLine = "finished";

// The second field is dropped when empty: Line("file", "C:\a") gives "file\tC:\a", and
// Line("aside", "C:\a", "C:\b") gives "aside\tC:\a\tC:\b".
std::string Line(std::string_view tag, std::string_view a, std::string_view b = {}) {
    std::string line(tag);
    line += '\t';
    line += a;
    if (!b.empty()) {
        line += '\t';
        line += b;
    }
    return line;
}

struct StepLines {
    std::string operator()(const MadeFolder& step) const { return Line(FolderTag, step.Path); }
    std::string operator()(const MadeFile& step) const { return Line(FileTag, step.Path); }
    std::string operator()(const SetAside& step) const { return Line(AsideTag, step.Path, step.AsidePath); }
    // A key's lines go out in one write, so that a kill leaves all of them or none.
    std::string operator()(const RegistrySnapshot& step) const {
        std::string text;
        for (const std::string& line : SnapshotLines(step)) {
            // The lines are joined with CR LF between them and none after the last.
            if (!text.empty()) text += "\r\n";
            text += line;
        }
        return text;
    }
};

}  // namespace

void UndoJournalWriter::Create(std::string_view winPath) {
    file_.Rewrite(winPath);
    file_.WriteLine(FirstLine);
}

void UndoJournalWriter::Add(const UndoStep& step) { file_.WriteLine(std::visit(StepLines{}, step)); }

void UndoJournalWriter::Finish() {
    file_.WriteLine(FinishedLine);
    file_.Close();
}

void UndoJournalWriter::Close() {
    if (file_.IsOpen()) file_.Close();
}

std::optional<UndoJournal> ParseUndoJournal(const std::vector<std::string>& lines) {
    if (lines.empty() || lines[0] != FirstLine) return std::nullopt;
    UndoJournal journal;
    std::vector<UndoStep>& steps = journal.Steps;
    for (std::size_t at = 1; at < lines.size();) {
        // The marker counts only as the very last line; anywhere else it matches no tag, and the
        // journal is damaged.
        if (lines[at] == FinishedLine && at + 1 == lines.size()) {
            journal.Finished = true;
            break;
        }
        const std::vector<std::string_view> fields = TabFields(lines[at]);
        if (fields[0] == "tree") {
            std::optional<RegistrySnapshot> snapshot = ParseSnapshot(lines, at);
            if (!snapshot) return std::nullopt;
            steps.emplace_back(std::move(*snapshot));
            // at is not advanced here, so the loop relies on ParseSnapshot having moved it past
            // the key's lines.
            continue;
        }
        const bool folder = fields[0] == FolderTag && fields.size() == 2;
        const bool file = fields[0] == FileTag && fields.size() == 2;
        const bool aside = fields[0] == AsideTag && fields.size() == 3;
        // The tag and the field count must agree, and no path may be empty: "file\tC:\x\ty" has
        // three fields and makes the whole journal nullopt.
        if ((!folder && !file && !aside) || fields[1].empty() || (aside && fields[2].empty())) return std::nullopt;
        if (folder) steps.emplace_back(MadeFolder{std::string(fields[1])});
        if (file) steps.emplace_back(MadeFile{std::string(fields[1])});
        if (aside) steps.emplace_back(SetAside{std::string(fields[1]), std::string(fields[2])});
        ++at;
    }
    return journal;
}

}  // namespace app
