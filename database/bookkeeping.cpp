#include "database/bookkeeping.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "database/groupnumber.h"
#include "options/options.h"

std::uint32_t BookkeepingCount(const char* bookkeeping)
{
    return static_cast<std::uint32_t>(GroupNumber<CountWidth>(bookkeeping + LastChangeWidth));
}

TAnswered AnswerBookkeeping(const char* now, bool correct, std::chrono::year_month_day today)
{
    const std::uint32_t count = BookkeepingCount(now);
    TAnswered answered;
    answered.Count = correct ? std::min<std::uint32_t>(count + 1, TOptions::MaximumCountLimit) : 0;
    const unsigned year = static_cast<unsigned>(std::clamp(int(today.year()), 0, 9999));
    char text[32];
    std::snprintf(text, sizeof text, "%4u%02u%02u%2u", year, unsigned(today.month()), unsigned(today.day()),
                  unsigned(answered.Count));
    std::memcpy(answered.Bytes, text, BookkeepingWidth);
    if (!correct && count == 0)
        std::memcpy(answered.Bytes + LastChangeWidth, now + LastChangeWidth, CountWidth);
    return answered;
}
