#include "app/switches.h"

#include <cctype>

namespace app {

bool IsSwitch(const std::string& arg, std::string_view name) {
    if (arg.size() < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(arg[i])) != name[i]) return false;
    return true;
}

CommonSwitch ReadCommonSwitch(const std::vector<std::string>& args, std::size_t& i, std::optional<std::string>& folder) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h" || arg == "/?") return CommonSwitch::Help;
    if (arg == "--silent" || (arg.size() == 2 && IsSwitch(arg, "/S")) || (arg.size() == 7 && IsSwitch(arg, "/SILENT")))
        return CommonSwitch::Silent;
    if (arg.rfind("--dir=", 0) == 0) {
        folder = arg.substr(6);
    } else if (IsSwitch(arg, "/DIR=")) {
        folder = arg.substr(5);
    } else if (IsSwitch(arg, "/D=")) {
        std::string rest = arg.substr(3);
        while (++i < args.size()) rest += " " + args[i];
        folder = std::move(rest);
    } else {
        return CommonSwitch::None;
    }
    return CommonSwitch::Folder;
}

}  // namespace app
