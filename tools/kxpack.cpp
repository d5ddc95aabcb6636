// kxpack STUB ARCHIVE -o OUTPUT
//
// Makes a single-file installer: a copy of the installer program STUB with the ZIP
// archive ARCHIVE as its resource "ZIP" 1 (on Windows in place of the one it has, on
// Linux appended with the resource trailer). The program needs no recompiling; it finds
// the archive in its own file at run time.
#include "platform/resource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* PayloadType = "ZIP";
constexpr std::uint32_t PayloadId = 1;

int Usage() {
    std::cerr << "usage: kxpack STUB ARCHIVE -o OUTPUT\n";
    return 2;
}

int Fail(const std::string& message) {
    std::cerr << "kxpack: " << message << "\n";
    return 1;
}

bool ReadWhole(const std::string& path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    return static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

// An archive ends with an end-of-central-directory record ("PK\5\6") within its last
// 65557 bytes; a file without one is surely not what the installer can unpack.
bool LooksLikeZip(const std::vector<char>& bytes) {
    const std::size_t minimum = 22, window = 65535 + 22;
    if (bytes.size() < minimum) return false;
    std::size_t stop = bytes.size() > window ? bytes.size() - window : 0;
    for (std::size_t i = bytes.size() - minimum + 1; i-- > stop;)
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 5 && bytes[i + 3] == 6) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) output = argv[++i];
        else if (!arg.empty() && arg[0] == '-') return Usage();
        else positional.push_back(arg);
    }
    if (positional.size() != 2 || output.empty()) return Usage();
    const std::string& stubPath = positional[0];
    const std::string& archivePath = positional[1];

    std::vector<char> archive;
    if (!ReadWhole(archivePath, archive)) return Fail("cannot read the archive " + archivePath);
    if (!LooksLikeZip(archive)) return Fail(archivePath + " is not a ZIP archive");
    if (archive.size() > 0xFFFFFFFFu) return Fail(archivePath + " is larger than 4 GB");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(stubPath, ec) || std::filesystem::file_size(stubPath, ec) == 0)
        return Fail("cannot copy the program " + stubPath);

    // Write beside the output and rename, so a failed run leaves no half-made installer.
    const std::string partial = output + ".part";
    std::filesystem::copy_file(stubPath, partial, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return Fail("cannot copy the program " + stubPath + ": " + ec.message());
    const std::string failure = plat::WriteFileResource(
        partial, PayloadType, PayloadId, std::vector<unsigned char>(archive.begin(), archive.end()));
    if (!failure.empty()) {
        std::filesystem::remove(partial, ec);
        return Fail(failure);
    }
    std::filesystem::permissions(partial, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::rename(partial, output, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return Fail("cannot write " + output + ": " + ec.message());
    }
    return 0;
}
