// A host path is UTF-8: the wide name opens it whatever the system's code page.
#include "platform/host_file.h"

#include "platform/win32/text.h"

namespace plat {

std::FILE* CreateHostFile(const std::string& hostPath) { return _wfopen(win32::WideFromUtf8(hostPath).c_str(), L"wb"); }

}  // namespace plat
