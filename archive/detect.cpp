// Archive recognition: a file that starts with a local header, or a DOS/Windows
// executable whose DOS image is followed by one.
#include <string>

#include "archive/zipread.h"
#include "platform/winpath.h"
#include "unzip/zip_layout.h"

namespace ziparchive {

using namespace unzip::layout;

namespace {

constexpr std::size_t SniffLength = 10;

// header holds the first 10 bytes of the open file (which begin "MZ"); true when the
// local signature stands right behind the DOS image.
bool CheckSelfExtractor(const std::uint8_t header[10], plat::File& file) {
    const std::int64_t pages = ReadLe16(header + ExePages);
    const std::int64_t lastPageBytes = ReadLe16(header + ExeLastPageBytes);
    const std::int64_t imageEnd = lastPageBytes != 0 ? pages * ExePageSize + lastPageBytes - ExePageSize
                                                     : pages * ExePageSize;
    if (imageEnd <= 0) return false;
    std::uint8_t probe[SniffLength] = {};
    std::size_t got = 0;
    if (file.Seek(imageEnd) != plat::IoOk || file.Read(probe, sizeof probe, got) != plat::IoOk) return false;
    // Some stubs pad the image by one byte before the archive starts.
    return (got >= 4 && HasSignature(probe, LocalSignature)) ||
           (got >= 5 && HasSignature(probe + 1, LocalSignature));
}

}  // namespace

bool DetectArchive(std::string_view path) {
    if (path.empty() || path.size() > MaxPath || path.find('.') == std::string_view::npos) return false;

    // A folder is no archive. It is recognised as one rather than entered, which would
    // move the process's current directory.
    std::string folder(path);
    if (folder.back() == '\\') folder.pop_back();
    if (plat::FolderExists(folder)) return false;

    plat::File file;
    if (file.OpenRead(path) != plat::IoOk) return false;
    std::uint8_t header[SniffLength] = {};
    std::size_t got = 0;
    if (file.Read(header, sizeof header, got) != plat::IoOk) return false;
    if (got == SniffLength && HasSignature(header, LocalSignature)) return true;
    if (got > 2 && header[0] == ExeSignature[0] && header[1] == ExeSignature[1])
        return CheckSelfExtractor(header, file);
    return false;
}

}  // namespace ziparchive
