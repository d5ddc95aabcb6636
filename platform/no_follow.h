// Making folders below a folder without following links. The folder the caller names
// as the root may itself be a link (the user chose it); below it, a symbolic link (on
// Windows a reparse point: a symbolic link or a junction) is never gone through, so
// nothing an archive names can be written outside the root. Files are created with the
// same care at their last component by plat::File::Create.
#pragma once
#include <string_view>

namespace plat {

// Makes every missing folder of winPath (a full or relative Windows path, a trailing
// backslash allowed) below root, which must exist. Existing components are matched
// case-insensitively as every path is. Answers the I/O result: IoLinkRefused when a
// component below root is a link (left as it is), IoPathNotFound when one is a file or
// winPath does not lie below root; the failure is noted for LastHostFailure.
int MakeFoldersBelow(std::string_view root, std::string_view winPath);

}  // namespace plat
