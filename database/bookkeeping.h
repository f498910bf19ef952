#pragma once

#include <chrono>
#include <cstdint>

#include "database/recordlayout.h"

// The LASTCHANGE and COUNT an answer leaves on an entry, worked out from
// the ten bookkeeping bytes the entry holds in the file when the answer is
// written: another writer (a second computer through a sync tool, the
// learner's own dBASE tool) may have moved its COUNT on since the question
// was read, and the verdict applies to the entry as it now stands.
struct TAnswered {
    char Bytes[BookkeepingWidth] = {};
    std::uint32_t Count = 0;
};

// Right: COUNT + 1 (at most the two characters' 99); wrong: 0. A wrong
// answer on a COUNT that is already 0 leaves the COUNT characters as they
// are (blank for an entry never drilled); the date is always `today`.
TAnswered AnswerBookkeeping(const char* now, bool correct, std::chrono::year_month_day today);

// COUNT as the bookkeeping bytes hold it.
std::uint32_t BookkeepingCount(const char* bookkeeping);
