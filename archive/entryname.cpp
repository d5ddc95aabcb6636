#include "archive/entryname.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace ziparchive {

namespace {

constexpr std::string_view ForbiddenCharacters = "<>:\"|?*";

constexpr std::array<std::string_view, 24> DeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",   "COM8",
    "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};

bool IsForbiddenCharacter(unsigned char c) {
    return c < 0x20 || ForbiddenCharacters.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsDotsAndSpaces(std::string_view part) {
    return part.find_first_not_of(". ") == std::string_view::npos;
}

// Windows takes "nul.txt" and "CON " for the device as well: the name up to the first
// dot, trailing spaces dropped, decides.
bool IsDeviceName(std::string_view part) {
    std::string_view base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    std::string upper(base);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::find(DeviceNames.begin(), DeviceNames.end(), upper) != DeviceNames.end();
}

bool IsSafePart(std::string_view part) { return !IsDotsAndSpaces(part) && !IsDeviceName(part); }

}  // namespace

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '\\') return false;
    if (std::any_of(name.begin(), name.end(), [](char c) { return IsForbiddenCharacter(static_cast<unsigned char>(c)); }))
        return false;
    // A folder entry ends with "\": its last, empty part is not a part of the name.
    if (name.back() == '\\') name.remove_suffix(1);
    for (;;) {
        const std::size_t separator = name.find('\\');
        if (!IsSafePart(name.substr(0, separator))) return false;
        if (separator == std::string_view::npos) return true;
        name.remove_prefix(separator + 1);
    }
}

}  // namespace ziparchive
