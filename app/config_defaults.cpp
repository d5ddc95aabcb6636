/*
 * Holds the editor's starting configuration as a constant table of rows, one row per value in the
 * order the values are written. Each row is a flag or an integer carried in Number, a fixed text,
 * or a text that a tool search fills in, marked by Found. ConfigTable exposes the rows read-only.
 * ConfigValues copies them into owned values and puts the searched tool paths in place of the
 * Found rows. The table needs no setup and is never changed, so both functions can be called at
 * any time, in any order.
 */
#include "app/config_defaults.h"

#include <array>

namespace app {

namespace {

// Name, kind, number (flags and integers), constant text, or the tool field that feeds it.
constexpr std::array<ConfigRow, 86> Rows = {{
    {"Konf_SzybkiPodglad", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_SzybkiReakcja", ValueKind::Integer, 1000, nullptr, {}},
    {"Konf_AutoHintPHP", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AutoHintJS", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AutoHintHTM", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AutoHintTime", ValueKind::Integer, 600, nullptr, {}},
    {"Konf_Slownik", ValueKind::Text, 0, "DATA\\DATA-PL.DAT", {}},
    {"Konf_Path_PHP", ValueKind::Text, 0, nullptr, Tool::PathPHP},
    {"Konf_Path_PERL", ValueKind::Text, 0, nullptr, Tool::PathPERL},
    {"Konf_Path_MYSQL", ValueKind::Text, 0, nullptr, Tool::PathMYSQL},
    {"Konf_Path_Wlasny1", ValueKind::Text, 0, "", {}},
    {"Konf_Path_Wlasny2", ValueKind::Text, 0, "", {}},
    {"Konf_Path_APACHE", ValueKind::Text, 0, nullptr, Tool::PathAPACHE},
    {"Konf_D_Word", ValueKind::Text, 0, nullptr, Tool::DWord},
    {"Konf_D_Exel", ValueKind::Text, 0, nullptr, Tool::DExel},
    {"Konf_D_Notatnik", ValueKind::Text, 0, nullptr, Tool::DNotatnik},
    {"Konf_D_Wordpad", ValueKind::Text, 0, nullptr, Tool::DWordpad},
    {"Konf_D_Calc", ValueKind::Text, 0, nullptr, Tool::DCalc},
    {"Konf_D_Teleport", ValueKind::Text, 0, nullptr, Tool::DTeleport},
    {"Konf_D_GIF", ValueKind::Text, 0, nullptr, Tool::DGIF},
    {"Konf_D_Photoshop", ValueKind::Text, 0, nullptr, Tool::DPhotoshop},
    {"Konf_D_XaraWeb", ValueKind::Text, 0, nullptr, Tool::DXaraWeb},
    {"Konf_Podglad", ValueKind::Text, 0, "%s", {}},
    {"Konf_AutoAnaliza", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AutoAnalizaG", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_Center", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AutoRozwijanie", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_Rejestracja", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_Dodatki", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_Margines", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_Numer", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_NaWierzchu", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_AutoKorekta", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AutoHint", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_UruchPrzeg", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_Katalog", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_Bar", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_Status", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_Panel1", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_Kolorowac", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AutoNawiasy", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AutoCudzy", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_ZmieniacTyp", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AutoZamykanie", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_NumerowacZero", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_AutoRozpoznanie", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_AutoKont", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_AktualMETA", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_Kodowanie", ValueKind::Integer, 1, nullptr, {}},
    {"Konf_Kursor", ValueKind::Integer, 1, nullptr, {}},
    {"Konf_TAB", ValueKind::Integer, 8, nullptr, {}},
    {"Konf_Odstep", ValueKind::Integer, 1, nullptr, {}},
    {"Konf_PrawyMargSize", ValueKind::Integer, 80, nullptr, {}},
    {"Konf_PrawyMargines", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_DwieSpacje", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_UruchPrzegWew", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_PokazCookies", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_POM_1", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_POM_2", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_POM_3", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_POM_4", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_POM_5", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_POM_6", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_POM_7", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_POM_8", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_POM_9", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_POM_10", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_POM_11", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_POM_12", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_POM_13", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_POM_14", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_POM_15", ValueKind::Flag, 0, nullptr, {}},
    {"Muzyka", ValueKind::Text, 0, "", {}},
    {"Konf_Left", ValueKind::Integer, 10, nullptr, {}},
    {"Konf_Top", ValueKind::Integer, 10, nullptr, {}},
    {"Konf_Width", ValueKind::Integer, 999, nullptr, {}},
    {"Konf_Height", ValueKind::Integer, 999, nullptr, {}},
    {"Konf_P1_Maximized", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_P2_Maximized", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_P3_Maximized", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_NoweWersje", ValueKind::Flag, 1, nullptr, {}},
    {"Konf_ZapisUNIX", ValueKind::Flag, 0, nullptr, {}},
    {"Konf_Czcionka", ValueKind::Text, 0, "Fixedsys", {}},
    {"Konf_CzcionkaS", ValueKind::Integer, 10, nullptr, {}},
    {"Konf_KodowanieLoad", ValueKind::Text, 0, "", {}},
    {"Konf_KodowanieSave", ValueKind::Text, 0, "", {}},
}};

}  // namespace

// The span views the static array, so it stays valid for the whole run, and its order is the
// writing order.
std::span<const ConfigRow> ConfigTable() { return Rows; }

// Builds one value per row in table order. "Konf_TAB" becomes Integer 8 with an empty text,
// "Konf_Slownik" keeps its fixed text, and "Konf_Path_PHP" takes the text that Field gives for
// that tool from tools.
std::vector<ConfigValue> ConfigValues(const ToolFields& tools) {
    std::vector<ConfigValue> values;
    // Exactly one value per row, so a single reservation avoids any regrowth.
    values.reserve(Rows.size());
    for (const ConfigRow& row : Rows) {
        // A row with a null Text gets "", as flags and integers do. Number is copied for every
        // kind, and text rows carry 0.
        ConfigValue v{row.Name, row.Kind, row.Number, row.Text ? row.Text : ""};
        // For a Found row, the tool's field takes the place of any constant text. The Found rows
        // shown all have a null Text.
        if (row.Found) v.Text = Field(tools, *row.Found);
        // Values are appended in row order, which the caller uses as the order for writing them.
        values.push_back(std::move(v));
    }
    return values;
}

}  // namespace app
