/*
 * Whole host files are read and written in binary mode, so bytes and text come back unchanged with
 * no newline translation. The read and write helpers throw std::runtime_error on failure and
 * ReadFileTextOrEmpty does not. Tree listings are sorted so that test comparisons do not depend on
 * directory order.
 */
#include "support/host_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

Bytes ReadFileBytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + hostPath);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& hostPath, const Bytes& data) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Checked after the write, so a file that failed to open and a failed write both raise.
    if (!out) throw std::runtime_error("cannot write " + hostPath);
}

std::string ReadFileText(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + hostPath);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::string& hostPath, const std::string& text) {
    WriteFileBytes(hostPath, Bytes(text.begin(), text.end()));
}

std::string ReadFileTextOrEmpty(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    // A stream that failed to open yields an empty iterator range, hence "".
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ListTree(const std::string& hostFolder) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    // Folders are listed as well as files; recursive_directory_iterator throws
    // std::filesystem::filesystem_error if hostFolder cannot be opened.
    for (const auto& e : fs::recursive_directory_iterator(hostFolder))
        found.push_back(fs::relative(e.path(), hostFolder).generic_string());
    std::sort(found.begin(), found.end());
    return found;
}

std::string FixturePath(const std::string& relative) { return std::string(KX_FIXTURES_DIR) + "/" + relative; }

}  // namespace testsupport
