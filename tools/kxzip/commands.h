// The three commands of kxzip; each answers the program's exit status.
#pragma once
#include <string>

namespace kxzip {

enum ExitStatus : int {
    ExitOk = 0,
    ExitEntriesFailed = 1,  // some entry could not be extracted (or tested)
    ExitError = 2,          // bad usage, missing file, not an archive
};

// archive and folder are Windows paths.
int List(const std::string& archive, const std::string& shownName);
int Test(const std::string& archive, const std::string& shownName);
// threads: how many threads decode the files (1: one entry after the other).
int Extract(const std::string& archive, const std::string& shownName, const std::string& folder, unsigned threads);

}  // namespace kxzip
