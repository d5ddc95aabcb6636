// kxzip: lists, tests and extracts ZIP archives with the installer's own engine.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/directory_walk.h"
#include "platform/host.h"
#include "platform/parallel.h"
#include "tools/kxzip/commands.h"
#include "tools/kxzip/hostpaths.h"

namespace {

// Printed on stdout for --help or -h, given either as the command or among the options, and the
// run then exits with status 0.
constexpr const char* Usage =
    "usage: kxzip list ARCHIVE\n"
    "       kxzip test ARCHIVE\n"
    "       kxzip extract ARCHIVE [-d FOLDER] [-j THREADS]\n"
    "\n"
    "  list     one line per entry: method, size, packed size, CRC-32 (hex), name\n"
    "  test     decodes every entry as extract would, writing nothing, and prints its\n"
    "           result code (0 = good) and name; exit status 0 when every entry is good\n"
    "  extract  extracts everything into FOLDER (default: the working folder) and prints\n"
    "           each entry that failed, with its result code; exit status 0 when all\n"
    "           were extracted; -j decodes on THREADS threads (default: one per core)\n"
    "\n"
    "Result codes: 1 CRC mismatch, 2 cannot be written (or an unsafe or too long name),\n"
    "3 cannot be read, 4 damaged data (or data shared with another entry), 5 aborted,\n"
    "6 method not supported, 7 encrypted, 8 a UTF-8 name that is malformed or has\n"
    "characters outside Windows-1250.\n"
    "\n"
    "Exit status 2 for bad usage, a missing file or a file that is not an archive.\n";

// Every usage problem ends the run with ExitError and points to --help on stderr.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "kxzip: %s (see kxzip --help)\n", message.c_str());
    return kxzip::ExitError;
}

// Reports the path as it was given on the host, and answers ExitError so that callers can return
// the result directly.
int PathError(const std::string& path, const char* what) {
    std::fprintf(stderr, "kxzip: %s: %s\n", path.c_str(), what);
    return kxzip::ExitError;
}

// Windows form of a host path for the engine, or an error printed.
std::optional<std::string> EnginePath(const std::string& host) {
    auto win = kxzip::ToWindows(host);
    if (!win) {
        PathError(host, "path cannot be written in Windows-1250");
        return std::nullopt;
    }
    // The +1 keeps room for the backslash that follows a folder, so a path that would reach
    // MaxPath with that backslash is refused.
    if (win->size() + 1 > ziparchive::MaxPath) {  // room for the "\" of a folder
        PathError(host, "path longer than 258 characters");
        return std::nullopt;
    }
    return win;
}

// The command comes first; options and the archive may follow in any order. -d and -j count as
// options only for extract; for list or test they fall to the unknown-option branch.
int Run(const std::vector<std::string>& args) {
    if (args.empty()) return UsageError("no command given");
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(Usage, stdout);
        return kxzip::ExitOk;
    }
    const std::string& command = args[0];
    if (command != "list" && command != "test" && command != "extract")
        return UsageError("unknown command '" + command + "'");

    std::string archive;
    std::optional<std::string> folder;
    // Used unless -j replaces it.
    unsigned threads = plat::ProcessorCount();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(Usage, stdout);
            return kxzip::ExitOk;
        } else if (args[i] == "-d" && command == "extract") {
            if (i + 1 == args.size()) return UsageError("-d needs a folder");
            if (folder) return UsageError("-d given twice");
            folder = args[++i];
        } else if (args[i] == "-j" && command == "extract") {
            if (i + 1 == args.size()) return UsageError("-j needs a number of threads");
            const std::string& n = args[++i];
            // Allowing only digits, at most three of them, keeps std::stoi from throwing or
            // overflowing; "0" and "000" fail the < 1 test, so the accepted range is 1 to 999.
            if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1)
                return UsageError("-j needs a number of threads from 1 to 999");
            threads = static_cast<unsigned>(std::stoi(n));
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return UsageError("unknown option '" + args[i] + "'");
        } else if (archive.empty()) {
            archive = args[i];
        } else {
            return UsageError("unexpected argument '" + args[i] + "'");
        }
    }
    if (archive.empty()) return UsageError("no archive given");

    std::error_code ec;
    // With an error code, status never throws; a path that cannot be examined reads as not
    // existing and is reported as "no such file".
    const auto status = std::filesystem::status(archive, ec);
    if (!std::filesystem::exists(status)) return PathError(archive, "no such file");
    if (std::filesystem::is_directory(status)) return PathError(archive, "is a folder, not a ZIP archive");

    // Mapped before any path is converted, because the Windows forms reach the host through drive
    // Z:.
    kxzip::MapHostRoot();
    const auto winArchive = EnginePath(archive);
    if (!winArchive) return kxzip::ExitError;
    if (command == "list") return kxzip::List(*winArchive, archive);
    if (command == "test") return kxzip::Test(*winArchive, archive);

    // Without -d, the target is the working folder; a folder that does not exist yet passes this
    // check and is left to Extract.
    const std::string target = folder.value_or(".");
    if (std::filesystem::exists(target, ec) && !std::filesystem::is_directory(target, ec))
        return PathError(target, "exists and is not a folder");
    const auto winFolder = EnginePath(target);
    if (!winFolder) return kxzip::ExitError;
    return kxzip::Extract(*winArchive, archive, *winFolder, threads);
}

}  // namespace

// Any std::exception that escapes Run is printed on stderr and becomes exit status 2 instead of
// ending the process; host lives until main returns.
int main(int argc, char** argv) {
    const plat::Host host;
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kxzip: %s\n", e.what());
        return kxzip::ExitError;
    }
}
