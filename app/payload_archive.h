// The payload on its way in: the embedded archive written to "kodrix.tmp" in the current
// folder (removed again whatever happens), listed once, and tested whole before the
// install changes anything.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/extractall.h"

namespace app {

class PayloadArchive {
public:
    // Writes the archive and lists it. Raises FileError when it cannot be written.
    explicit PayloadArchive(const std::vector<unsigned char>& payload);
    ~PayloadArchive();
    PayloadArchive(const PayloadArchive&) = delete;
    PayloadArchive& operator=(const PayloadArchive&) = delete;

    // Decodes every entry, writing nothing, and checks it against its CRC-32. Raises InstallError when an entry is damaged or would be refused, or when the
    // directory cannot be read to its end.
    void Test() const;
    // Raises InstallError when an entry would land on one of the installer's own files in
    // targetFolder (its log, record or journal).
    void CheckNames(const std::string& targetFolder) const;
    // The full paths that extraction into targetFolder writes (folders end with "\"), for
    // the entries it will not refuse.
    std::vector<std::string> TargetPaths(const std::string& targetFolder) const;
    // The bytes the entries take unpacked.
    std::uint64_t UnpackedSize() const;

    const std::vector<ziparchive::ZipEntry>& Entries() const { return entries_; }
    ziparchive::ListResult Listed() const { return listed_; }

private:
    std::vector<ziparchive::ZipEntry> entries_;
    ziparchive::ListResult listed_ = ziparchive::ListResult::NotArchive;
    bool empty_ = false;  // an archive without entries, which is whole
};

}  // namespace app
