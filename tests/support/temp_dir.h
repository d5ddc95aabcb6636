// A host folder for one test, removed with everything in it when the test ends.
#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Host(const std::string& relative = "") const;  // host path of a child

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
