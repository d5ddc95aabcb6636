// kxreg OPERATION KEY [options]: the registry of the prefix ($WINEPREFIX, or ~/.wine) from
// the command line, with the syntax of Windows' reg command.
//
//   kxreg query KEY [/v NAME | /ve] [/s]
//   kxreg add KEY [/v NAME | /ve] [/t TYPE] [/s SEPARATOR] [/d DATA] [/f]
//   kxreg delete KEY [/v NAME | /ve | /va] [/f]
//   kxreg export KEY FILE [/y]
//
// KEY starts with HKCU, HKLM or HKCR (or HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
// HKEY_CLASSES_ROOT). Texts on the command line and in the output are UTF-8. The exit status
// is 0 when the operation was done (or declined at its prompt) and 1 when it failed.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "kxreg/commands.h"
#include "platform/host.h"

namespace {

constexpr const char* kUsage =
    "KXREG Operation [Parameter List]\n"
    "\n"
    "  Operation  [ QUERY | ADD | DELETE | EXPORT ]\n"
    "\n"
    "  KXREG QUERY KeyName [/v ValueName | /ve] [/s]\n"
    "  KXREG ADD KeyName [/v ValueName | /ve] [/t Type] [/s Separator] [/d Data] [/f]\n"
    "  KXREG DELETE KeyName [/v ValueName | /ve | /va] [/f]\n"
    "  KXREG EXPORT KeyName FileName [/y]\n"
    "\n"
    "  KeyName    ROOTKEY\\SubKey, ROOTKEY is HKCU, HKLM or HKCR (or the long names)\n"
    "  /v         the value named; /ve the default value; /va all values of the key\n"
    "  /t         REG_SZ (default), REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD,\n"
    "             REG_BINARY or REG_NONE\n"
    "  /d         the data (numbers in decimal or 0x hex, binary as hex digits)\n"
    "  /f         no prompt before overwriting or deleting\n"
    "  /s         query: the subkeys too; add: the separator of REG_MULTI_SZ (default \\0)\n"
    "  /y         export: overwrite the file without a prompt\n"
    "\n"
    "The registry is that of $WINEPREFIX (or ~/.wine); Wine must not be running on it.\n";

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const plat::Host host;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "/?" || args[0] == "-?" || Lower(args[0]) == "--help" || Lower(args[0]) == "-h") {
        std::cout << kUsage;
        return args.empty() ? 1 : 0;
    }
    const std::string operation = Lower(args[0]);
    args.erase(args.begin());
    for (const auto& a : args) {
        if (a == "/?" || a == "-?") {
            std::cout << kUsage;
            return 0;
        }
    }
    const kxreg::Io io{std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) != 0};
    if (operation == "query") return kxreg::Query(args, io);
    if (operation == "add") return kxreg::Add(args, io);
    if (operation == "delete") return kxreg::Delete(args, io);
    if (operation == "export") return kxreg::Export(args, io);
    std::cerr << "ERROR: Invalid syntax.\nType \"KXREG /?\" for usage.\n";
    return 1;
}
