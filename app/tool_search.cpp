/*
 * Walks a folder tree depth first through the platform find calls. Every entry that is not entered
 * is matched against the selected tool tables, and only fields still empty are filled, so the
 * first hit in walking order stays. Walker keeps the table choice, the caller's fields and the
 * folder hook across the recursion, and SearchTools makes one per call.
 */
#include "app/tool_search.h"

#include "platform/fileinfo.h"

namespace app {

namespace {

// Read-only, hidden, system, volume label, folder and archive.
constexpr std::uint32_t AllEntries = 63;

template <std::size_t N>
void Match(const std::string& folder, const std::string& upperName,
           const std::array<ToolRow, N>& table, bool fullPath, ToolFields& fields) {
    for (const ToolRow& row : table) {
        // Server rows store the folder alone and desktop rows the folder plus the table's
        // upper-case name: "php.exe" in "D:\W\" sets PathPHP to "D:\W\", and "calc.exe" there sets
        // DCalc to "D:\W\CALC.EXE".
        std::string& field = Field(fields, row.Field);
        if (field.empty() && upperName == row.FileName)
            field = fullPath ? folder + row.FileName : folder;
    }
}

class Walker {
public:
    Walker(ToolWalk tables, ToolFields& fields, const FolderEnteredHook& onEnter)
        : tables_(tables), fields_(fields), onEnter_(onEnter) {}

    void Walk(const std::string& folder) {
        plat::FindFile find;
        plat::FoundFile entry;
        // The entry of the opening call is never examined: in a folder that is ".",
        // in a drive's root it is the first real entry.
        find.First(folder + "*.*", AllEntries, entry);
        while (find.Next(entry) == 0) {
            bool isFolder = (entry.Attr & plat::AttrDirectory) != 0;
            // A folder whose name holds a dot, "." and ".." among them, is not entered and is
            // matched by name like a file.
            if (isFolder && entry.Name.find('.') == std::string::npos) {
                if (entry.Attr & plat::AttrReparsePoint) continue;
                std::string sub = folder + entry.Name + "\\";
                if (onEnter_) onEnter_(sub);
                Walk(sub);
            } else {
                std::string upper = UpperAscii(entry.Name);
                if (tables_.Server) Match(folder, upper, ServerTools, false, fields_);
                if (tables_.Desktop) Match(folder, upper, DesktopTools, true, fields_);
            }
        }
    }

private:
    ToolWalk tables_;
    ToolFields& fields_;
    const FolderEnteredHook& onEnter_;
};

}  // namespace

std::string UpperAscii(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

void SearchTools(const std::string& folder, ToolWalk tables, ToolFields& fields,
                 const FolderEnteredHook& onEnter) {
    Walker(tables, fields, onEnter).Walk(folder);
}

}  // namespace app
