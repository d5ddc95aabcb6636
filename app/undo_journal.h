// The undo journal "install.undo" in the install folder: what an install is about to
// change, each line written before the change it describes, so that a failed or
// cancelled install, or the next run after one that was killed, can put the machine back
// as it was. It is removed when the install has finished.
//
// Windows-1250 lines ending with CR LF, fields separated by tabs:
//   Kodrix undo journal 1
//   folder <path\>              a folder that did not exist: removed when empty
//   file <path>                 a file that did not exist: removed
//   aside <path> <aside path>   a file that existed, renamed out of the way: put back
//   tree ...                    a registry key as it was (see registry_snapshot.h)
//   finished                    the install stands: only the set-aside copies are to go
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/registry_snapshot.h"
#include "app/uninstall_log.h"

namespace app {

struct MadeFolder {
    std::string Path;
    bool operator==(const MadeFolder&) const = default;
};
struct MadeFile {
    std::string Path;
    bool operator==(const MadeFile&) const = default;
};
struct SetAside {
    std::string Path;
    std::string AsidePath;
    bool operator==(const SetAside&) const = default;
};
using UndoStep = std::variant<MadeFolder, MadeFile, SetAside, RegistrySnapshot>;

// The most a journal may hold: the names twice over, and the registry keys it keeps.
inline constexpr std::size_t MaxJournalBytes = 4 * MaxLogBytes;

class UndoJournalWriter {
public:
    // Creates or replaces the file and writes its first line. Raises plat::IoError.
    void Create(std::string_view winPath);
    // Each writes its lines at once. Raise plat::IoError.
    void Add(const UndoStep& step);
    void Finish();  // the last line; closes the file
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }

private:
    TextFile file_;
};

struct UndoJournal {
    std::vector<UndoStep> Steps;  // in the order written
    bool Finished = false;
};

// The journal; nullopt when it is damaged (a line that is none of the forms above).
std::optional<UndoJournal> ParseUndoJournal(const std::vector<std::string>& lines);

}  // namespace app
