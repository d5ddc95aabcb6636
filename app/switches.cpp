#include "app/switches.h"

#include <cctype>

namespace app {

namespace {

// True when arg begins with name (upper case), compared without regard to case.
bool IsSwitch(const std::string& arg, std::string_view name) {
    if (arg.size() < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(arg[i])) != name[i]) return false;
    return true;
}

}  // namespace

CommonOptions ParseCommonOptions(const std::vector<std::string>& args) {
    CommonOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            options.Help = true;
        } else if (arg == "--silent" || (arg.size() == 2 && IsSwitch(arg, "/S")) ||
                   (arg.size() == 7 && IsSwitch(arg, "/SILENT"))) {
            options.Silent = true;
        } else if (arg.rfind("--dir=", 0) == 0) {
            options.Folder = arg.substr(6);
        } else if (IsSwitch(arg, "/DIR=")) {
            options.Folder = arg.substr(5);
        } else if (IsSwitch(arg, "/D=")) {
            std::string folder = arg.substr(3);
            while (++i < args.size()) folder += " " + args[i];
            options.Folder = std::move(folder);
        } else {
            options.Error = "unknown option: " + arg;
        }
    }
    return options;
}

}  // namespace app
