#include "platform/clock.h"

#include <windows.h>

namespace plat {

std::uint32_t GetTickCount() { return ::GetTickCount(); }

void Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace plat
