// Reads a shell-link file through Debian's lnkinfo and collects its "Name : value" lines.
#pragma once
#include <map>
#include <string>

namespace testsupport {

struct LnkInfo {
    int exitCode = -1;
    std::string output;                         // everything lnkinfo printed
    std::map<std::string, std::string> fields;  // "Local path" -> "C:\dir\file.exe", ...

    bool Has(const std::string& name) const { return fields.count(name) != 0; }
    std::string Get(const std::string& name) const {
        auto it = fields.find(name);
        return it == fields.end() ? std::string() : it->second;
    }
};

// Fields are UTF-8 as lnkinfo prints them.
LnkInfo RunLnkinfo(const std::string& hostPath);

}  // namespace testsupport
