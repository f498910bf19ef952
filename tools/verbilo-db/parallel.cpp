#include "tools/verbilo-db/parallel.h"

#include <algorithm>
#include <atomic>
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
        for (std::size_t k; (k = next++) < count;) {
            try {
                work(k);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        }
    };
    const std::size_t threads =
        std::min<std::size_t>({count, std::max(1u, std::thread::hardware_concurrency()), MostThreads});
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(worker);
    worker();
    for (std::thread& helper : helpers) helper.join();
}

void RethrowFirst(const std::vector<std::exception_ptr>& errors)
{
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}
