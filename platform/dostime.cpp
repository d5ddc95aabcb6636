/*
 * Converts between packed DOS date-times and host time, both taken as the host's local time.
 * DosTimeToUnix unpacks the fields and rejects impossible ones before mktime applies zone and
 * summer time. UnixToDosTime goes back through localtime and refuses years the seven-bit year
 * field cannot hold.
 */
#include "platform/dostime.h"

namespace plat {

namespace {

struct DosFields {
    unsigned year, month, day, hour, minute, second;
};

DosFields Unpack(std::uint32_t v) {
    const std::uint32_t date = v >> 16, time = v & 0xFFFF;
    // Example: time 0x6C3F unpacks to hour 13, minute 33 and seconds 31*2 = 62, which the range
    // check then rejects.
    return {1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F,
            time >> 11,         (time >> 5) & 0x3F, (time & 0x1F) * 2};
}

unsigned DaysInMonth(unsigned year, unsigned month) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Centuries count as leap only when divisible by 400, so in the field's range 2000 is leap and
    // 2100 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::time_t> DosTimeToUnix(std::uint32_t dosDateTime) {
    const DosFields f = Unpack(dosDateTime);
    // The month is checked before DaysInMonth is called, so kDays is never indexed with month 0.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > DaysInMonth(f.year, f.month) ||
        f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = static_cast<int>(f.year) - 1900;
    tm.tm_mon = static_cast<int>(f.month) - 1;
    tm.tm_mday = static_cast<int>(f.day);
    tm.tm_hour = static_cast<int>(f.hour);
    tm.tm_min = static_cast<int>(f.minute);
    tm.tm_sec = static_cast<int>(f.second);
    tm.tm_isdst = -1;  // let the host decide whether summer time applies
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}

std::uint32_t UnixToDosTime(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    if (localtime_s(&tm, &t) != 0) return 0;
#else
    if (localtime_r(&t, &tm) == nullptr) return 0;
#endif
    const int year = tm.tm_year + 1900;
    // Seven bits hold offsets 0..127, hence 1980..2107. The 0 returned otherwise has month 0 and
    // is itself no valid date.
    if (year < 1980 || year > 2107) return 0;
    const std::uint32_t date = (std::uint32_t(year - 1980) << 9) | (std::uint32_t(tm.tm_mon + 1) << 5) |
                               std::uint32_t(tm.tm_mday);
    const std::uint32_t time = (std::uint32_t(tm.tm_hour) << 11) | (std::uint32_t(tm.tm_min) << 5) |
                               std::uint32_t(tm.tm_sec / 2);
    return (date << 16) | time;
}

}  // namespace plat
