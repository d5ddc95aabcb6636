/*
 * Builds an uninstall plan from an install folder's uninstall log and install record, and refuses
 * either file unless every entry passes a path check. ReadUninstallPlan reads the log, checks its
 * seven-line head and that each later line lies inside the folder, then reads, parses and checks
 * the record. The first failure sets the problem and leaves File naming the file at fault.
 * IsPathInside underlies the other checks.
 */
#include "app/uninstall/uninstall_plan.h"

#include <algorithm>
#include <array>

#include "app/case_fold.h"
#include "app/text_lines.h"
#include "app/texts.h"
#include "app/uninstall_entry.h"
#include "app/uninstall_log.h"
#include "archive/directory_walk.h"
#include "components/shortcuts.h"

namespace app {

namespace {

constexpr std::size_t HeadLines = 7;

// A name Windows would read as something else: empty, only dots and spaces ("..", "."),
// or with a character that no name may hold.
bool IsPlainName(std::string_view name) {
    // find_first_not_of also returns npos for an empty name, so empty names are rejected here too.
    if (name.find_first_not_of(". ") == std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The backslash is not listed because the caller splits on it before calling.
        return static_cast<unsigned char>(c) < 0x20 || std::string_view(":*?\"<>|/").find(c) != std::string_view::npos;
    });
}

}  // namespace

// The parents of the configuration key, the shell folders' key and the list of installed
// programs, and those two keys themselves.
bool IsRecordableKey(const std::string& key) {
    const std::string config(text::ConfigKey);
    // The configuration key is taken without its trailing backslash. A key passes when it is a
    // leading part of one of the three paths that ends at a backslash: for a path "A\B\C", "A" and
    // "A\B" pass but "A\Bx" does not. An empty key fails because the path's first character is not
    // a backslash.
    for (const std::string& path : {config.substr(0, config.size() - 1), std::string(components::ExplorerKey),
                                    std::string(UninstallListKey)})
        if (StartsWithIgnoringCase(path, key) && (path.size() == key.size() || path[key.size()] == '\\') &&
            !SameIgnoringCase(key, config.substr(0, config.size() - 1)))
            return true;
    return false;
}

bool IsMadeFolder(const std::string& path, const std::string& installFolder) {
    // For installFolder "D:\A\B\", "D:\A\" and "D:\A\B\" pass, while "D:\" fails the length test
    // and "D:\A" lacks the trailing backslash.
    return path.size() > 3 && path.back() == '\\' && StartsWithIgnoringCase(installFolder, path) &&
           (path.size() == installFolder.size() || IsPathInside(installFolder, path));
}

bool IsPathInside(const std::string& path, const std::string& folder) {
    if (path.size() > ziparchive::MaxPath || !StartsWithIgnoringCase(path, folder)) return false;
    std::string_view rest = std::string_view(path).substr(folder.size());
    if (rest.empty()) return false;
    if (rest.back() == '\\') rest.remove_suffix(1);  // a folder
    // Each backslash-separated component must be a plain name, so "a\..\b" fails, and so does
    // "a\\b", which has an empty component.
    for (std::size_t start = 0;;) {
        const std::size_t end = rest.find('\\', start);
        if (!IsPlainName(rest.substr(start, end - start))) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

namespace {

// The log: the configuration key, the six fixed shortcut paths, then names inside the
// folder.
bool ReadLog(const std::vector<std::string>& lines, UninstallPlan& plan) {
    if (lines.size() < HeadLines || lines[0] != text::ConfigKey) return false;
    // Built with an empty argument, these head lines serve as suffixes. Each logged head line must
    // be a longer string ending with its suffix, and what comes before the suffix must be the same
    // as on the first shortcut line.
    const std::array<std::string, HeadLines> expected = UninstallHeadLines("");
    for (std::size_t i = 1; i < HeadLines; ++i) {
        const std::string& line = lines[i];
        const std::string& suffix = expected[i];
        if (line.size() <= suffix.size() || !line.ends_with(suffix)) return false;
        const std::string winDir = line.substr(0, line.size() - suffix.size());
        if (winDir != lines[1].substr(0, lines[1].size() - expected[1].size())) return false;
        plan.OldSystemLinks.push_back(line);
    }
    for (std::size_t i = HeadLines; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!IsPathInside(line, plan.Folder)) return false;
        // Acted on in the folder's own spelling: the log's may differ in case only.
        std::string path = plan.Folder + line.substr(plan.Folder.size());
        (path.back() == '\\' ? plan.Folders : plan.Files).push_back(std::move(path));
    }
    return true;
}

bool IsShortcutPath(const std::string& path) {
    const std::string name = std::string("\\") + text::LinkName + ".lnk";
    // Only a path rooted at a drive letter passes; it must end with the shortcut's file name in
    // any case, and its other components must be plain names.
    return path.size() > 3 + name.size() && path.size() <= ziparchive::MaxPath && path[1] == ':' &&
           path[2] == '\\' && SameIgnoringCase(std::string_view(path).substr(path.size() - name.size()), name) &&
           IsPathInside(path, path.substr(0, 3));
}

bool CheckRecord(UninstallPlan& plan) {
    InstallRecord& record = plan.Record;
    const auto madeFolder = [&](const std::string& f) { return IsMadeFolder(f, plan.Folder); };
    const auto insideFile = [&](const RecordedFile& f) { return IsPathInside(f.Path, plan.Folder) && f.Path.back() != '\\'; };
    return std::all_of(record.Folders.begin(), record.Folders.end(), madeFolder) &&
           std::all_of(record.Files.begin(), record.Files.end(), insideFile) &&
           std::all_of(record.Keys.begin(), record.Keys.end(), IsRecordableKey) &&
           std::all_of(record.Links.begin(), record.Links.end(), [](const RecordedFile& l) { return IsShortcutPath(l.Path); });
}

PlanProblem ProblemOf(LinesResult result, PlanProblem missing, PlanProblem unreadable, PlanProblem damaged) {
    switch (result) {
        case LinesResult::Missing: return missing;
        case LinesResult::Unreadable: return unreadable;
        case LinesResult::Damaged: return damaged;
        case LinesResult::Ok: break;
    }
    return PlanProblem::None;
}

}  // namespace

PlanReading ReadUninstallPlan(const std::string& folder) {
    PlanReading reading;
    reading.Plan.Folder = folder;
    reading.File = folder + text::LogFile;
    const TextLines log = ReadTextLines(reading.File, MaxLogBytes);
    reading.Problem = ProblemOf(log.Result, PlanProblem::LogMissing, PlanProblem::LogUnreadable, PlanProblem::LogDamaged);
    if (reading.Problem != PlanProblem::None) return reading;
    if (!ReadLog(log.Lines, reading.Plan)) {
        reading.Problem = PlanProblem::LogDamaged;
        return reading;
    }
    reading.File = folder + text::RecordFile;
    const TextLines record = ReadTextLines(reading.File, MaxRecordBytes);
    // Unlike the log, an unreadable record counts as damaged.
    reading.Problem = ProblemOf(record.Result, PlanProblem::RecordMissing, PlanProblem::RecordDamaged,
                                PlanProblem::RecordDamaged);
    if (reading.Problem != PlanProblem::None) return reading;
    std::optional<InstallRecord> parsed = ParseInstallRecord(record.Lines);
    // The record is stored before it is checked because CheckRecord reads it from the plan.
    if (parsed) reading.Plan.Record = std::move(*parsed);
    if (!parsed || !CheckRecord(reading.Plan)) reading.Problem = PlanProblem::RecordDamaged;
    return reading;
}

}  // namespace app
