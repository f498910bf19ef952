#pragma once

#include <chrono>
#include <cstdint>

// Day numbers count days consecutively (Julian day numbers: 1 January 1970 is
// 2440588), so the difference of two of them is the number of days between
// the dates. Every valid date of the proleptic Gregorian calendar that four
// characters can hold gets a positive number; a date that is not a valid
// calendar date, such as the blank LASTCHANGE of a word never drilled, gets
// 0 and so looks older than any age rule.
inline constexpr std::int64_t UnixEpochDayNumber = 2440588;

inline std::uint32_t DayNumber(const std::chrono::year_month_day& date)
{
    if (!date.ok()) return 0;
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    return static_cast<std::uint32_t>(days + UnixEpochDayNumber);
}

// From the numbers read out of a date field, which may be anything.
inline std::uint32_t DayNumber(long year, long month, long day)
{
    if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return DayNumber(std::chrono::year_month_day{std::chrono::year(static_cast<int>(year)),
                                                 std::chrono::month(static_cast<unsigned>(month)),
                                                 std::chrono::day(static_cast<unsigned>(day))});
}
