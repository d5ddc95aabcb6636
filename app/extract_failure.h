// The message that stops the install when entries of the payload could not be unpacked.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "archive/extractall.h"

namespace app {

// Names the first failed entry and counts them all; a damaged directory, which has no
// entry to name, is reported as a damaged archive. failed is not empty.
std::string ExtractFailureMessage(const std::vector<ziparchive::FailedEntry>& failed);

// "path: reason" for the first failed entry of an extraction into targetFolder (ending
// with a backslash): a full path too long for Windows says so.
std::string DescribeFailedEntry(const std::string& targetFolder, const ziparchive::FailedEntry& failed);

// The detail of an extraction's failure: the host's account of the last entry whose write
// or read failed says most; without one, the first failed entry and its reason.
std::string DescribeExtractFailure(const std::string& targetFolder,
                                   const std::vector<ziparchive::FailedEntry>& failed);

// The pattern with its "%s" and "%d" fields replaced by the values, in order, in one
// pass: a value's own characters (a "%d" in a file name, say) are never taken for a field.
std::string FillFields(std::string_view pattern, const std::vector<std::string_view>& values);

}  // namespace app
