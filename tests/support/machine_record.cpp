/*
 * Registry roots HKCU and HKCR and a host folder tree are turned into sorted text listings, so two
 * recordings can be compared line by line. Keys, values and subkeys are ordered
 * case-insensitively. Value data is written as hex after its type number, and the listed system
 * keys are left out.
 */
#include "support/machine_record.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/registry.h"

namespace testsupport {

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Hex(const std::string& data) {
    std::string hex;
    char byte[4];
    for (unsigned char c : data) {
        // Two lowercase hex digits per byte; the buffer holds them and the terminator.
        std::snprintf(byte, sizeof byte, "%02x", c);
        hex += byte;
    }
    return hex;
}

// Keys that Wine keeps up to date itself while programs run, whatever they do: left out.
// user32 notes the system parameters of the programs with windows here, and takes them
// away again.
constexpr const char* SystemKeys[] = {"Software\\Wine\\Temporary System Parameters"};

bool IsSystemKey(const std::string& path) {
    for (const char* key : SystemKeys)
        if (Lower(path) == Lower(key)) return true;
    return false;
}

void RecordKey(plat::TRegistry& reg, const std::string& path, std::string& out) {
    // Paths are matched whole and case-insensitively, so only that key and its subtree are
    // skipped; keys that cannot be opened are left out too.
    if (IsSystemKey(path) || !reg.OpenKey("\\" + path, false)) return;
    // The root path "" gives the header "[]".
    out += "[" + path + "]\n";
    std::vector<std::string> values = reg.GetValueNames();
    std::sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    for (const std::string& name : values) {
        std::uint32_t type = 0;
        std::string data;
        reg.ReadRaw(name, type, data);
        out += "  \"" + name + "\" " + std::to_string(type) + " " + Hex(data) + "\n";
    }
    std::vector<std::string> keys = reg.GetKeyNames();
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    // All names are read before recursing, since each call reopens reg at its own key.
    for (const std::string& key : keys) RecordKey(reg, path.empty() ? key : path + "\\" + key, out);
}

}  // namespace

std::string RecordRegistry() {
    std::string out;
    for (auto [root, name] : {std::pair{plat::RegistryRoot::CurrentUser, "HKCU"}, std::pair{plat::RegistryRoot::ClassesRoot, "HKCR"}}) {
        out += std::string("== ") + name + "\n";
        plat::TRegistry reg;
        reg.SetRootKey(root);
        RecordKey(reg, "", out);
    }
    return out;
}

std::string RecordFiles(const std::filesystem::path& root) {
    // The set sorts the lines by byte value, whatever order the iterator gives.
    std::set<std::string> lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = entry.path().lexically_relative(root).generic_string();
        // Tested before is_directory, which follows links, so a link to a folder is listed as a
        // link.
        if (entry.is_symlink()) lines.insert(path + " -> link");
        else if (entry.is_directory()) lines.insert(path + "/");
        else lines.insert(path + " " + std::to_string(entry.file_size()));
    }
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace testsupport
