// Fuzz target: the names' path rules with links present. The input plants links in a
// target folder and then names entries to write there, as extract-all would: a safe name's
// folders are made below the target and its file created. Nothing outside the target may
// change, and every planted link must stay as it was.
//
// Input: lines. "@<path> <kind>" plants a link at <path> (letters, digits and "/" only)
// below the target, kind 'd' to an outside folder, 'f' to an outside file, 'n' to a
// missing outside name, 'u' to "..". Any other line is an entry name (Windows-1250 bytes,
// "/" or "\" as separators); a name ending with a separator is a folder.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "archive/entryname.h"
#include "fuzz_entry.h"
#include "platform/file.h"
#include "platform/io_error.h"
#include "platform/no_follow.h"
#include "platform/pathtext.h"
#include "platform/winpath.h"

namespace {

namespace fs = std::filesystem;

// Everything below the scratch folder but the target, with each file's content and each
// link's target.
std::map<std::string, std::string> OutsideState(const std::string& scratch) {
    std::map<std::string, std::string> state;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(scratch, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string path = it->path().string();
        if (path.rfind(scratch + "/target", 0) == 0) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink()) state[path] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file()) state[path] = std::to_string(fs::file_size(it->path()));
        else state[path] = "/";
    }
    return state;
}

bool PlainLinkPath(const std::string& path) {
    if (path.empty() || path.size() > 64 || path.front() == '/' || path.back() == '/') return false;
    for (char c : path)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/') return false;
    return path.find("//") == std::string::npos;
}

// Plants a link below the target unless a folder on its way is a link or not a folder
// (making one there would go through it).
void Plant(const std::string& target, const std::string& path, char kind, std::map<std::string, std::string>& links,
           const std::string& scratch) {
    if (!PlainLinkPath(path)) return;
    std::error_code ec;
    fs::path at = fs::path(target) / path;
    for (fs::path p = fs::path(target); const auto& part : fs::path(path).parent_path()) {
        p /= part;
        const auto st = fs::symlink_status(p, ec);
        if (fs::is_symlink(st) || (fs::exists(st) && !fs::is_directory(st))) return;
    }
    fs::create_directories(at.parent_path(), ec);
    if (fs::exists(fs::symlink_status(at, ec))) return;
    std::string to = kind == 'd' ? scratch + "/outside/folder"
                   : kind == 'f' ? scratch + "/outside/victim"
                   : kind == 'u' ? std::string("..")
                                 : scratch + "/outside/missing";
    fs::create_symlink(to, at, ec);
    if (!ec) links[at.string()] = to;
}

// A drive of its own for the scratch folder, as C: is for a prefix: the walk from the
// drive's root to the target is then one name, not the host's whole path.
std::string TargetOnOwnDrive(const std::string& scratch) {
    plat::MapDrive('T', scratch);
    return "T:\\target\\";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string scratch = kxfuzz::ScratchHost();
    const std::string targetHost = scratch + "/target";
    std::error_code ec;
    fs::remove_all(targetHost, ec);
    fs::create_directories(targetHost);
    fs::create_directories(scratch + "/outside/folder");
    if (!fs::exists(scratch + "/outside/victim")) kxfuzz::WriteHostFile(scratch + "/outside/victim", data, 0);
    const auto before = OutsideState(scratch);

    static const std::string target = TargetOnOwnDrive(scratch);
    std::map<std::string, std::string> links;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 0;
    for (std::size_t at = 0; at <= input.size() && lines < 64; ++lines) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        std::string line = input.substr(at, end - at);
        at = end + 1;
        if (line.size() > 2 && line[0] == '@') {
            const std::size_t space = line.rfind(' ');
            if (space != std::string::npos && space + 1 < line.size())
                Plant(targetHost, line.substr(1, space - 1), line[space + 1], links, scratch);
            continue;
        }
        for (char& c : line)
            if (c == '/') c = '\\';
        if (!ziparchive::IsSafeEntryName(line)) continue;
        const std::string full = target + line;
        if (plat::MakeFoldersBelow(target, plat::FolderPart(full)) != plat::IoOk) continue;
        if (full.back() == '\\') {
            plat::MakeFoldersBelow(target, full);
            continue;
        }
        plat::File file;
        if (file.Create(full) == plat::IoOk) file.Write("written", 7);
    }

    if (OutsideState(scratch) != before) std::abort();  // written outside the target
    for (const auto& [path, to] : links) {
        std::error_code linkError;
        if (fs::read_symlink(path, linkError) != to || linkError) std::abort();  // a planted link changed
    }
    return 0;
}
