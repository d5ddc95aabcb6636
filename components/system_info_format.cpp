/*
 * Turns byte counts, folder paths and drive letters into the texts the system-information
 * component publishes. Each function works on its argument alone and keeps no state.
 */
#include "components/system_info_format.h"

#include <cmath>

namespace components {
namespace {
constexpr std::size_t ShortTextMax = 255;
}

// Example: 1,536,000 bytes is 1500 KB, digits "1500", and the separator goes before index 1
// because three digits remain, giving "1,500 KB". Fewer than 512 bytes round to 0 and give " KB".
std::string GroupedKilobytes(double bytes, const std::string& thousandsSeparator) {
    const double kilobytes = std::floor(bytes / 1024.0 + 0.5);  // half away from zero
    std::string digits = kilobytes >= 1 ? std::to_string(static_cast<std::uint64_t>(kilobytes)) : "";
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += thousandsSeparator;
        grouped += digits[i];
    }
    return grouped + " KB";
}

std::string PlainKilobytes(std::uint64_t bytes) {
    // Truncates toward zero: 2047 bytes give "1 KB".
    return std::to_string(static_cast<std::int64_t>(static_cast<double>(bytes) / 1024.0)) + " KB";
}

std::string FolderText(const std::string& folder) {
    if (folder.empty()) return "\\";
    std::string text = folder.substr(0, ShortTextMax);
    // The empty case has already returned, so back() is valid here. Text cut to exactly 255
    // characters gets no backslash.
    if (text.size() < ShortTextMax && text.back() != '\\') text += '\\';
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::int32_t DriveNumberOf(char letter) {
    if (letter >= 'A' && letter <= 'Z') return letter - 'A' + 1;
    if (letter >= 'a' && letter <= 'z') return letter - 'a' + 1;
    return -1;
}

}  // namespace components
