// On Windows the process's priority class and the thread's priority are the two levels;
// the saved fields of the interface keep them (savedNice_ the class, savedPriority_ the
// thread's priority).
#include "platform/priority_boost.h"

#include <windows.h>

namespace plat {

PriorityBoost::PriorityBoost() {
    savedNice_ = static_cast<int>(GetPriorityClass(GetCurrentProcess()));
    niceSaved_ = savedNice_ != 0;
    savedPriority_ = GetThreadPriority(GetCurrentThread());
    schedSaved_ = savedPriority_ != THREAD_PRIORITY_ERROR_RETURN;
    if (niceSaved_) SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
    if (schedSaved_) SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
}

PriorityBoost::~PriorityBoost() {
    if (schedSaved_) SetThreadPriority(GetCurrentThread(), savedPriority_);
    if (niceSaved_) SetPriorityClass(GetCurrentProcess(), static_cast<DWORD>(savedNice_));
}

}  // namespace plat
