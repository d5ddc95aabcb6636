// The operations of kxreg. Each takes the words after the operation name and answers the
// exit status: 0 done (or cancelled at a prompt), 1 failed.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace kxreg {

struct Io {
    std::istream& in;   // answers to Yes/No prompts
    std::ostream& out;
    std::ostream& err;
    bool interactive = false;  // prompts are answered on a terminal
};

int Query(const std::vector<std::string>& args, Io io);
int Add(const std::vector<std::string>& args, Io io);
int Delete(const std::vector<std::string>& args, Io io);
int Export(const std::vector<std::string>& args, Io io);

}  // namespace kxreg
