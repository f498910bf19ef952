#pragma once

// One age rule: a word answered right at least Count times in a row rests
// Days days after each change. A rule that could not be read is 0:0, which
// holds nothing back.
struct TAge {
    unsigned Count = 0;
    unsigned Days = 0;
    friend bool operator==(const TAge&, const TAge&) = default;
};
