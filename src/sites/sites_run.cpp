// The sites of a table, or of one chunk of it, in a pool of threads: each
// thread takes the next site not yet started, so that sites of very
// different length (eleven years of weather against one) keep every thread
// busy. Outcome k always belongs to row begin + k.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "sites/sites_run.h"

#include "base/message.h"

void chunk_rows(std::size_t rows, int i, int n, std::size_t* begin, std::size_t* end)
{
    *begin = rows * static_cast<std::size_t>(i - 1) / static_cast<std::size_t>(n);
    *end = rows * static_cast<std::size_t>(i) / static_cast<std::size_t>(n);
}

int sites_run(const site_table& t, std::size_t begin, std::size_t end, const sites_options& opt, int threads,
              const std::function<void(const site_row&, const site_outcome&)>& report,
              std::vector<site_outcome>* outcomes)
{
    outcomes->assign(end - begin, site_outcome{});
    if (end <= begin) return 0;
    const std::size_t n = end - begin;
    const std::size_t nthreads = std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(threads), n));
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    std::mutex report_lock;
    auto work = [&]() {
        for (std::size_t k; (k = next.fetch_add(1)) < n;) {
            const site_row& row = t.rows[begin + k];
            std::string messages;
            int rc;
            {
                message_capture capture(&messages);
                rc = site_run(row, opt, &(*outcomes)[k]);
            }
            if (rc) failed.fetch_add(1);
            std::lock_guard<std::mutex> lock(report_lock);
            if (!messages.empty()) msg_printf("%s", messages.c_str());
            if (report) report(row, (*outcomes)[k]);
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t k = 1; k < nthreads; ++k) pool.emplace_back(work);
    work();
    for (std::thread& th : pool) th.join();
    return failed.load() ? 1 : 0;
}
