// Fuzz target: arbitrary bytes as an archive file: the directory walk, then extract-all
// into a scratch folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/extractall.h"
#include "archive/zipread.h"
#include "fuzz_entry.h"
#include "platform/io_error.h"
#include "platform/winpath.h"

// Writes the input under the scratch folder and reaches it as drive Z:, which the scratch setup
// maps to the host's root, so the Windows path names the same file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string host = kxfuzz::ScratchHost();
    kxfuzz::WriteHostFile(host + "/walk.zip", data, size);
    const std::string archive = kxfuzz::ScratchWin("walk.zip");
    try {
        std::vector<ziparchive::ZipEntry> list;
        ziparchive::ListEntries(archive, list);
        const auto report = ziparchive::ExtractAll(archive, kxfuzz::ScratchWin("target"), {.NameLimit = 3000});
        // Aborts when more than NameLimit names come back, or when the listed entries outnumber
        // the named and failed ones together.
        if (report.Names.size() > 3000 || report.Names.size() + report.Failed.size() < list.size()) std::abort();
    } catch (const plat::IoError&) {
    }
    // Sets the current folder to the scratch folder before the target is removed, so it does not
    // lie inside the folder removed next.
    plat::SetCurrentDir(kxfuzz::ScratchWin(""));
    std::filesystem::remove_all(host + "/target");
    return 0;
}
