// I/O result of a failed host call on a path.
#pragma once
#include <string>

namespace plat {

// As IoResultFromErrno, except that a missing file is IoPathNotFound when its folder is
// missing too, as Windows tells the two apart.
int HostIoResult(int err, const std::string& hostPath);

}  // namespace plat
