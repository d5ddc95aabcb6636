// Tool discovery: depth-first walks of a drive that record where the editor's helper
// programs are: the folder of each server-side tool and the full path of each desktop
// program. The first match in walking order wins.
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace app {

// The thirteen tool fields, named after the registry values they feed.
enum class Tool : std::size_t {
    PathPHP, PathAPACHE, PathMYSQL, PathPERL,                 // folders
    DNotatnik, DWord, DExel, DWordpad, DGIF, DPhotoshop,      // full paths
    DCalc, DTeleport, DXaraWeb,
    Count,
};
using ToolFields = std::array<std::string, static_cast<std::size_t>(Tool::Count)>;

inline std::string& Field(ToolFields& fields, Tool t) { return fields[static_cast<std::size_t>(t)]; }
inline const std::string& Field(const ToolFields& fields, Tool t) {
    return fields[static_cast<std::size_t>(t)];
}

struct ToolRow {
    const char* FileName;  // upper case, compared with the upper-cased entry name
    Tool Field;
};

// Tables in test order: a name is tested against the rows whose field is still empty.
inline constexpr std::array<ToolRow, 4> ServerTools = {{
    {"PHP.EXE", Tool::PathPHP},
    {"APACHE.EXE", Tool::PathAPACHE},
    {"MYSQL.EXE", Tool::PathMYSQL},
    {"PERL.EXE", Tool::PathPERL},
}};
inline constexpr std::array<ToolRow, 9> DesktopTools = {{
    {"NOTEPAD.EXE", Tool::DNotatnik},
    {"WINWORD.EXE", Tool::DWord},
    {"EXCEL.EXE", Tool::DExel},
    {"WORDPAD.EXE", Tool::DWordpad},
    {"GA_MAIN.EXE", Tool::DGIF},
    {"PHOTOSHP.EXE", Tool::DPhotoshop},
    {"CALC.EXE", Tool::DCalc},
    {"PRO.EXE", Tool::DTeleport},
    {"WEBSTYLE.EXE", Tool::DXaraWeb},
}};

// Called with the folder (ending with a backslash) that a walk is about to enter.
using FolderEnteredHook = std::function<void(const std::string& folder)>;

struct ToolWalk {
    bool Server = false;   // ServerTools: record folders
    bool Desktop = false;  // DesktopTools: record folder + table name
};

// Walks folder (ending with a backslash) and fills the empty fields of the selected
// tables. With both selected it records exactly what a walk with ServerTools followed
// by one with DesktopTools would, in one walk. Links to folders are not entered: they
// can loop.
void SearchTools(const std::string& folder, ToolWalk tables, ToolFields& fields,
                 const FolderEnteredHook& onEnter);

// The entry name with the ASCII letters a to z in upper case.
std::string UpperAscii(std::string_view name);

}  // namespace app
