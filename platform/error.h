// The base of the programs' own exceptions: a message, which what() answers.
#pragma once
#include <exception>
#include <string>

namespace plat {

// Not std::runtime_error: that class keeps its message in the standard library's older
// string, and on Windows, where each program carries its runtime, the code of that string
// and of the classes around it is about 80 KB of the installer's size.
class Error : public std::exception {
public:
    explicit Error(const char* message);
    explicit Error(std::string message);
    ~Error() override;
    const char* what() const noexcept override;

private:
    std::string message_;
};

}  // namespace plat
