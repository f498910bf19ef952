#pragma once

#include <cstddef>
#include <exception>
#include <functional>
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
