/*
 * Turns the command-line words into CommonOptions. GNU forms must match exactly; Windows switches
 * match in any case. Words are read in order, and a later switch overwrites an earlier one's
 * value. An unrecognized word sets Error without stopping the loop. /D= swallows every remaining
 * word, so nothing after it is read as a switch.
 */
#include "app/switches.h"

#include <cctype>

namespace app {

namespace {

// True when arg begins with name (upper case), compared without regard to case.
bool IsSwitch(const std::string& arg, std::string_view name) {
    // Shorter args cannot match; name must already be upper case, since only arg is folded.
    if (arg.size() < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(arg[i])) != name[i]) return false;
    return true;
}

// A value given as "C:\a b": its quotes go.
std::string Unquoted(std::string text) {
    std::erase(text, '"');
    return text;
}

}  // namespace

std::optional<std::string> FolderAfterSwitch(std::string_view rawLine) {
    for (std::size_t at = 0; at + 3 <= rawLine.size(); ++at) {
        // A switch begins a word, or follows a quote that begins one: in `"/D=C:\a b"` it matches
        // at the second byte.
        const bool startsWord = at == 0 || rawLine[at - 1] == ' ' || rawLine[at - 1] == '\t' ||
                                (rawLine[at - 1] == '"' && (at == 1 || rawLine[at - 2] == ' ' || rawLine[at - 2] == '\t'));
        if (!startsWord || !IsSwitch(std::string(rawLine.substr(at, 3)), "/D=")) continue;
        // Takes the whole rest of the line, later words included, with every quote removed and
        // trailing blanks cut.
        std::string folder = Unquoted(std::string(rawLine.substr(at + 3)));
        while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\t')) folder.pop_back();
        return folder;
    }
    return std::nullopt;
}

CommonOptions ParseCommonOptions(const std::vector<std::string>& args, const std::optional<std::string>& rawLine) {
    CommonOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            options.Help = true;
        } else if (arg == "--silent" || (arg.size() == 2 && IsSwitch(arg, "/S")) ||
                   (arg.size() == 7 && IsSwitch(arg, "/SILENT"))) {
            options.Silent = true;
        } else if (arg == "--verbose") {
            options.Verbose = true;
        } else if (arg.rfind("--log=", 0) == 0) {
            options.Log = Unquoted(arg.substr(6));
        } else if (IsSwitch(arg, "/LOG") && (arg.size() == 4 || arg[4] == '=')) {
            // A bare /LOG gives an empty name, which means a default place; /LOGX is not this
            // switch and ends up as an unknown option.
            options.Log = arg.size() == 4 ? std::string() : Unquoted(arg.substr(5));
        } else if (arg.rfind("--dir=", 0) == 0) {
            options.Folder = arg.substr(6);
        } else if (IsSwitch(arg, "/DIR=")) {
            options.Folder = arg.substr(5);
        } else if (IsSwitch(arg, "/D=")) {
            // The rest of the line: from the system's own line where it has the switch.
            std::string folder = arg.substr(3);
            while (++i < args.size()) folder += " " + args[i];
            // The words were split at whitespace and are rejoined here with single spaces, so the
            // raw line, when it holds the switch, is preferred because it keeps runs of spaces
            // exactly.
            const std::optional<std::string> raw = rawLine ? FolderAfterSwitch(*rawLine) : std::nullopt;
            options.Folder = raw ? *raw : Unquoted(std::move(folder));
        } else {
            options.Error = "unknown option: " + arg;
        }
    }
    return options;
}

}  // namespace app
