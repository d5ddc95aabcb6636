// Host files for tests: whole files read and written, a folder's tree listed, and the
// stored fixture archives found.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// Raise std::runtime_error when the file cannot be read or written.
Bytes ReadFileBytes(const std::string& hostPath);
void WriteFileBytes(const std::string& hostPath, const Bytes& data);
std::string ReadFileText(const std::string& hostPath);
void WriteFileText(const std::string& hostPath, const std::string& text);
// The file's bytes, or "" when it does not exist (yet) or cannot be read.
std::string ReadFileTextOrEmpty(const std::string& hostPath);

// Every file and folder below a host folder, relative to it, with "/" separators, sorted.
std::vector<std::string> ListTree(const std::string& hostFolder);

// Host path of a file under tests/data/fixtures ("zip/mixed.zip").
std::string FixturePath(const std::string& relative);

}  // namespace testsupport
