#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string_view>
#include <vector>

// Runs work(0) ... work(count - 1) on a few threads, the calling one among
// them, and returns when all are done. What work(k) throws is kept in
// errors[k] (empty for those that threw nothing), so that the caller can
// name the first problem in order. The imports and exports of a million
// entries do the same to each run of rows: side by side, that takes a
// fraction of the time.
void InParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                std::vector<std::exception_ptr>& errors);

// The first error in order rethrown; nothing when there is none.
void RethrowFirst(const std::vector<std::exception_ptr>& errors);

// A part of a text to be read beside the others: from just after a line
// break (or the start) up to the next part, starting on line Line.
struct TTextPart {
    std::size_t From = 0, Until = 0;
    unsigned Line = 1;
};

// text[from...], which starts on line `line`, cut into at most `count`
// parts of about the same size, each starting just after a line break.
std::vector<TTextPart> TextParts(std::string_view text, std::size_t from, unsigned line, std::size_t count);

// Reads the parts side by side: read(k, part) reads part k and returns
// where its reading ended. True when each ended where the next one starts
// (the last at the end of the text), which means each started where a
// record starts and was read as a reading of the whole text would read it;
// false when one did not or threw, so that the caller reads the whole text
// in order instead (and meets the same problem first, if it is one).
bool ReadParts(std::string_view text, const std::vector<TTextPart>& parts,
               const std::function<std::size_t(std::size_t k, const TTextPart& part)>& read);
