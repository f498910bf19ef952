/*
 * Spreads numbered pieces of work over a few threads and cuts a text into parts that can be read
 * side by side. TextParts cuts after line breaks and finds the line each part starts on; ReadParts
 * then reads the parts and tells whether the readings join without gap or overlap. Both run on
 * InParallel, which keeps failures by index, so that RethrowFirst throws the lowest one whatever
 * the timing.
 */
#include "tools/verbilo-db/parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace {

// More threads than this gain nothing on runs of rows: the memory keeps
// up with no more.
constexpr unsigned MostThreads = 8;

}  // namespace

void InParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                std::vector<std::exception_ptr>& errors)
{
    errors.assign(count, nullptr);
    std::atomic<std::size_t> next = 0;
    const auto worker = [&] {
        // The atomic counter hands out each index once, in no fixed order of completion, so work
        // must bear being called from several threads at a time.
        for (std::size_t k; (k = next++) < count;) {
            try {
                work(k);
            } catch (...) {
                // An exception that left a thread's function would end the program.
                errors[k] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0; the calling thread is one of those counted.
    const std::size_t threads =
        std::min<std::size_t>({count, std::max(1u, std::thread::hardware_concurrency()), MostThreads});
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(worker);
    } catch (const std::system_error&) {
        // No more threads to be had: those there are do the work.
    }
    worker();
    for (std::thread& helper : helpers) helper.join();
}

void RethrowFirst(const std::vector<std::exception_ptr>& errors)
{
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}

std::vector<TTextPart> TextParts(std::string_view text, std::size_t from, unsigned line, std::size_t count)
{
    std::vector<TTextPart> parts;
    const std::size_t size = text.size();
    // With 100 bytes, from 10 and count 4 the step is 22: the first part ends after the first line
    // break at or beyond 32.
    const std::size_t step =
        std::max<std::size_t>(1, (size - std::min(from, size)) / std::max<std::size_t>(1, count));
    for (std::size_t start = from; start < size;) {
        std::size_t end = start + step >= size ? size : text.find('\n', start + step);
        end = end == std::string_view::npos || end >= size ? size : end + 1;
        parts.push_back({start, end, 0});
        start = end;
    }
    // The line each starts on: the line breaks before it, counted side by side.
    std::vector<std::size_t> breaks(parts.size());
    std::vector<std::exception_ptr> errors;
    InParallel(
        parts.size(),
        [&](std::size_t k) {
            breaks[k] = static_cast<std::size_t>(
                std::count(text.begin() + static_cast<std::ptrdiff_t>(parts[k].From),
                           text.begin() + static_cast<std::ptrdiff_t>(parts[k].Until), '\n'));
        },
        errors);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        parts[k].Line = line;
        line += static_cast<unsigned>(breaks[k]);
    }
    return parts;
}

bool ReadParts(std::string_view text, const std::vector<TTextPart>& parts,
               const std::function<std::size_t(std::size_t k, const TTextPart& part)>& read)
{
    std::vector<std::size_t> ends(parts.size());
    std::vector<std::exception_ptr> errors;
    InParallel(
        parts.size(), [&](std::size_t k) { ends[k] = read(k, parts[k]); }, errors);
    // A line break inside a record can be a wrong cut; the reading before it then stops elsewhere
    // than the next part's start.
    for (std::size_t k = 0; k < parts.size(); ++k)
        if (errors[k] || ends[k] != (k + 1 < parts.size() ? parts[k + 1].From : text.size())) return false;
    return true;
}
