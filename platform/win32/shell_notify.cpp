/*
 * Tells the shell that file associations changed so it reloads them.
 */
#include "platform/shell_notify.h"

#include <windows.h>

#include <shlobj.h>

namespace plat {

void NotifyAssociationsChanged() { ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

}  // namespace plat
