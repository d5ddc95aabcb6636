/*
 * Turns a UTC file time into the local DOS date and time, with the date in the high half and the
 * time in the low half.
 */
#include "platform/win32/filetime.h"

namespace plat::win32 {

std::uint32_t DosTimeOf(const FILETIME& utc) {
    FILETIME local;
    WORD date = 0, time = 0;
    if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToDosDateTime(&local, &date, &time)) return 0;
    return (std::uint32_t(date) << 16) | time;
}

}  // namespace plat::win32
