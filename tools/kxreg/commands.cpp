/*
 * Carries out the four kxreg operations on the prefix's registry files. Each operation splits its
 * words with ParseSwitches, turns the key word into a KeyName, and reads the hive through
 * HiveOf(kind).Get() to check what exists before anything is asked or changed. Add and Delete
 * prompt unless /f is given and then change the hive through Write, while Query prints through
 * ShowKey and Export builds .reg text from ExportKey. A registry exception on the way becomes an
 * ERROR line and status 1.
 */
#include "commands.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>

#include "keyname.h"
#include "platform/registry.h"
#include "platform/wine/registry/text.h"
#include "regtext.h"

namespace kxreg {
namespace {

using plat::reg::Hive;
using plat::reg::HiveOf;
using plat::reg::Key;

// A declined prompt prints kCancelled but still answers status 0.
constexpr const char* kDone = "The operation completed successfully.";
constexpr const char* kNotFound = "ERROR: The system was unable to find the specified registry key or value.";
constexpr const char* kCancelled = "The operation was canceled by the user.";

// The switches of one command line: /v NAME, /ve, /f, ... (also with '-', in any case).
struct Switches {
    std::vector<std::string> positional;
    // Values of the switches that take the next word; s is filled only where the allowed list
    // spells it "s:", and otherwise /s sets recurse.
    std::optional<std::string> v, t, d, s;
    bool ve = false, va = false, f = false, y = false, recurse = false;
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

// allowed names the switches between spaces, a trailing colon marking one that takes a value, as
// in " v ve t s: d f ". A word of two or more characters starting with '/' or '-' is a switch and
// any other word is positional. It fails on an unknown switch, a value switch given twice, or one
// with no word after it.
bool ParseSwitches(const std::vector<std::string>& args, const std::string& allowed, Switches& sw) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || (a[0] != '/' && a[0] != '-')) {
            sw.positional.push_back(a);
            continue;
        }
        const std::string name = Lower(a.substr(1));
        if (allowed.find(" " + name + " ") == std::string::npos && allowed.find(" " + name + ": ") == std::string::npos) {
            // A host path such as /tmp/out.reg is no switch.
            if (a[0] == '/' && a.find_first_of("/.", 1) != std::string::npos) {
                sw.positional.push_back(a);
                continue;
            }
            return false;
        }
        std::optional<std::string>* withValue = name == "v" ? &sw.v : name == "t" ? &sw.t : name == "d" ? &sw.d : nullptr;
        if (name == "s" && allowed.find(" s: ") != std::string::npos) withValue = &sw.s;
        if (withValue) {
            // The value word is consumed here, so it is never also taken as positional.
            if (withValue->has_value() || i + 1 == args.size()) return false;
            *withValue = args[++i];
        } else if (name == "ve") {
            sw.ve = true;
        } else if (name == "va") {
            sw.va = true;
        } else if (name == "f") {
            sw.f = true;
        } else if (name == "y") {
            sw.y = true;
        } else if (name == "s") {
            sw.recurse = true;
        }
    }
    return true;
}

int Syntax(Io io, const char* command) {
    io.err << "ERROR: Invalid syntax.\nType \"KXREG " << command << " /?\" for usage.\n";
    return 1;
}

int BadKey(Io io, const char* command) {
    io.err << "ERROR: Invalid key name.\nType \"KXREG " << command << " /?\" for usage.\n";
    return 1;
}

int Failure(Io io, const std::exception& e) {
    io.err << "ERROR: " << e.what() << "\n";
    return 1;
}

// Only an answer starting with y or Y agrees; end of input counts as No.
bool Confirm(Io io, const std::string& question) {
    io.out << question << " (Yes/No)? " << std::flush;
    std::string answer;
    const bool answered = static_cast<bool>(std::getline(io.in, answer));
    if (!io.interactive) io.out << "\n";  // the user's Enter does this on a terminal
    if (!answered) return false;
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// Values are filtered by only, ignoring case. A non-recursive value query stops after its values;
// a plain listing adds a blank line and the full names of the direct subkeys; with recurse every
// subkey is shown in turn with the same filter, so /v with /s shows the matching value under each
// key.
void ShowKey(Io io, const KeyName& name, const Key& key, const std::optional<std::u16string>& only, bool recurse) {
    io.out << "\n" << name.display << "\n";
    for (const auto& v : key.Values())
        if (!only || plat::reg::EqualNoCase(v->name, *only)) io.out << QueryLine(*v);
    if (only && !recurse) return;
    if (!recurse) io.out << "\n";
    for (const auto& sub : key.subkeys) {
        if (recurse)
            ShowKey(io, Child(name, sub->name), *sub, only, true);
        else
            io.out << Child(name, sub->name).display << "\n";
    }
}

// Applies a change to the key's file and saves it at once.
template <class Op>
void Write(const KeyName& name, Op op) {
    auto& file = HiveOf(name.kind);
    file.Change(op);
    file.Save();
}

}  // namespace

int Query(const std::vector<std::string>& args, Io io) {
    Switches sw;
    if (!ParseSwitches(args, " v ve s ", sw) || sw.positional.size() != 1 || (sw.v && sw.ve)) return Syntax(io, "QUERY");
    const auto name = ParseKeyName(sw.positional[0]);
    if (!name) return BadKey(io, "QUERY");
    try {
        const Key* key = HiveOf(name->kind).Get().Find(name->path);
        std::optional<std::u16string> only;
        if (sw.v) only = plat::reg::Utf8ToUtf16(*sw.v);
        if (sw.ve) only = u"";
        // A missing value is an error only without /s; with /s the search goes on below and may
        // print no value at all.
        if (!key || (only && !sw.recurse && !key->FindValue(*only))) {
            io.err << kNotFound << "\n";
            return 1;
        }
        ShowKey(io, *name, *key, only, sw.recurse);
        // ShowKey adds no closing blank line for a value query, so it is added here.
        if (only) io.out << "\n";
        return 0;
    } catch (const plat::ERegistryException& e) {
        return Failure(io, e);
    }
}

int Add(const std::vector<std::string>& args, Io io) {
    Switches sw;
    if (!ParseSwitches(args, " v ve t s: d f ", sw) || sw.positional.size() != 1 || (sw.v && sw.ve))
        return Syntax(io, "ADD");
    const auto name = ParseKeyName(sw.positional[0]);
    // The key must lie below the root, so HKCU alone is refused; rootDepth counts the parts of
    // path that the root itself fills.
    if (!name || name->path.size() <= name->rootDepth) return BadKey(io, "ADD");
    // Without /t the type is REG_SZ, without /d the data is empty text, and the default separator
    // is the two characters \0.
    std::uint32_t type = plat::ValueType::String;
    if (sw.t && !ParseTypeName(*sw.t, type)) {
        io.err << "ERROR: Invalid type '" << *sw.t << "'.\n";
        return 1;
    }
    std::string data;
    if (!DataFromText(type, sw.d.value_or(""), sw.s.value_or("\\0"), data)) {
        io.err << "ERROR: Invalid data '" << sw.d.value_or("") << "' for type " << TypeName(type) << ".\n";
        return 1;
    }
    const bool withValue = sw.v || sw.ve;
    const std::u16string valueName = sw.v ? plat::reg::Utf8ToUtf16(*sw.v) : u"";
    try {
        const Key* key = HiveOf(name->kind).Get().Find(name->path);
        // Only an existing value prompts; a new value, or a key with no value switch, is written
        // without asking.
        if (withValue && key && key->FindValue(valueName) && !sw.f &&
            !Confirm(io, "Value " + (sw.v ? *sw.v : std::string("(Default)")) + " exists, overwrite")) {
            io.out << kCancelled << "\n";
            return 0;
        }
        // The lambda captures copies of what it needs; with neither /v nor /ve it only calls
        // Create for the key.
        Write(*name, [path = name->path, withValue, valueName, type, data](Hive& hive) {
            Key* k = hive.Create(path);
            if (withValue) hive.SetValue(*k, valueName, type, data);
        });
    } catch (const plat::ERegistryException& e) {
        return Failure(io, e);
    }
    io.out << kDone << "\n";
    return 0;
}

int Delete(const std::vector<std::string>& args, Io io) {
    Switches sw;
    if (!ParseSwitches(args, " v ve va f ", sw) || sw.positional.size() != 1 || (sw.v && sw.ve) ||
        (sw.va && (sw.v || sw.ve)))
        return Syntax(io, "DELETE");
    const auto name = ParseKeyName(sw.positional[0]);
    if (!name || name->path.size() <= name->rootDepth) return BadKey(io, "DELETE");
    try {
        const Key* key = HiveOf(name->kind).Get().Find(name->path);
        const std::u16string valueName = sw.v ? plat::reg::Utf8ToUtf16(*sw.v) : u"";
        // The key, and the named value when one is given, must exist before any prompt is shown.
        if (!key || ((sw.v || sw.ve) && !key->FindValue(valueName))) {
            io.err << kNotFound << "\n";
            return 1;
        }
        const std::string question = sw.v ? "Delete the registry value " + *sw.v
                                      : sw.ve ? std::string("Delete the registry value (Default)")
                                      : sw.va ? "Delete all values under the registry key " + name->display
                                              : "Permanently delete the registry key " + name->display;
        if (!sw.f && !Confirm(io, question)) {
            io.out << kCancelled << "\n";
            return 0;
        }
        const bool oneValue = sw.v || sw.ve, allValues = sw.va;
        Write(*name, [path = name->path, oneValue, allValues, valueName](Hive& hive) {
            // The key is looked up again in the hive being changed, and a missing key leaves the
            // hive as it is.
            Key* k = hive.Find(path);
            if (!k) return;
            // For /va the last value is removed until none are left, its name copied first so
            // DeleteValue is not handed a reference into the value it removes; with no value
            // switch the whole key goes.
            if (oneValue) {
                hive.DeleteValue(*k, valueName);
            } else if (allValues) {
                while (!k->Values().empty()) hive.DeleteValue(*k, std::u16string(k->Values().back()->name));
            } else {
                hive.Delete(path);
            }
        });
    } catch (const plat::ERegistryException& e) {
        return Failure(io, e);
    }
    io.out << kDone << "\n";
    return 0;
}

int Export(const std::vector<std::string>& args, Io io) {
    Switches sw;
    // A host path such as /tmp/out.reg reaches the positional list through the path check in
    // ParseSwitches.
    if (!ParseSwitches(args, " y ", sw) || sw.positional.size() != 2) return Syntax(io, "EXPORT");
    const auto name = ParseKeyName(sw.positional[0]);
    if (!name) return BadKey(io, "EXPORT");
    const std::string& file = sw.positional[1];
    try {
        const Key* key = HiveOf(name->kind).Get().Find(name->path);
        if (!key) {
            io.err << kNotFound << "\n";
            return 1;
        }
        std::error_code ec;
        if (!sw.y && std::filesystem::exists(file, ec) &&
            !Confirm(io, "File " + file + " already exists. Overwrite the file")) {
            io.out << kCancelled << "\n";
            return 0;
        }
        // walk passes itself as self so the generic lambda can recurse, writing each key before
        // its subkeys, depth first.
        std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
        auto walk = [&](auto& self, const KeyName& n, const Key& k) -> void {
            text += ExportKey(n.display, k);
            for (const auto& sub : k.subkeys) self(self, Child(n, sub->name), *sub);
        };
        walk(walk, *name, *key);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // The text is built in UTF-8 and stored as UTF-16LE with a byte order mark; a failed flush
        // reports a write error.
        out << RegFileBytes(text);
        if (!out.flush()) {
            io.err << "ERROR: Unable to write to the file " << file << ".\n";
            return 1;
        }
    } catch (const plat::ERegistryException& e) {
        return Failure(io, e);
    }
    io.out << kDone << "\n";
    return 0;
}

}  // namespace kxreg
