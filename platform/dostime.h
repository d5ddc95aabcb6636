// Packed DOS date-time (local time of the host) and host time.
//
// date (high 16 bits): bits 9-15 year - 1980, 5-8 month, 0-4 day
// time (low 16 bits):  bits 11-15 hour, 5-10 minute, 0-4 seconds / 2
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>

namespace plat {

// Seconds since the epoch (UTC) of a DOS date-time read as local time; nullopt when a
// field is out of range (month 0, day 31 of April, second 60, ...).
std::optional<std::time_t> DosTimeToUnix(std::uint32_t dosDateTime);
// Local DOS date-time of a moment; 0 when its year is outside 1980..2107.
std::uint32_t UnixToDosTime(std::time_t t);

}  // namespace plat
