// The editor's starting configuration: 86 values under HKCU\Software\Velmor\Kodrix2.5\,
// written in table order. Thirteen of them come from tool discovery.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/tool_search.h"

namespace app {

enum class ValueKind {
    Flag,     // REG_DWORD, 0 or 1
    Integer,  // REG_DWORD, signed 32-bit
    Text,     // REG_SZ
};

struct ConfigRow {
    const char* Name;
    ValueKind Kind;
    std::int32_t Number;          // flags and integers
    const char* Text;             // constant texts
    std::optional<Tool> Found;    // texts filled by tool discovery
};

// The 86 rows in writing order.
std::span<const ConfigRow> ConfigTable();

// One value ready to be written.
struct ConfigValue {
    std::string Name;
    ValueKind Kind;
    std::int32_t Number = 0;
    std::string Text;
};

// The table's values with the tool fields filled in.
std::vector<ConfigValue> ConfigValues(const ToolFields& tools);

}  // namespace app
