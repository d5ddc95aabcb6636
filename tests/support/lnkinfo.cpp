/*
 * lnkinfo runs through popen with its stderr merged into the captured output. Every line with a "
 * : " or tab-colon separator becomes a trimmed name and value.
 */
#include "support/lnkinfo.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace testsupport {
namespace {

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    // Each ' becomes '\'', which closes the quote, adds an escaped quote and reopens it.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

LnkInfo RunLnkinfo(const std::string& hostPath) {
    LnkInfo info;
    FILE* pipe = popen(("lnkinfo " + Quote(hostPath) + " 2>&1").c_str(), "r");
    if (!pipe) return info;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) info.output.append(buffer, n);
    const int status = pclose(pipe);
    // -1 when lnkinfo did not exit normally, and also when popen fails.
    info.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::istringstream lines(info.output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find(" : ");
        const auto tabColon = line.find("\t: ");
        // npos is the largest size_t, so the earlier separator found wins; a later line with the
        // same name overwrites an earlier one.
        const auto sep = colon < tabColon ? colon : tabColon;
        if (sep == std::string::npos) continue;
        info.fields[Trim(line.substr(0, sep))] = Trim(line.substr(sep + 3));
    }
    return info;
}

}  // namespace testsupport
