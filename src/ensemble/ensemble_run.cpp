// The members of an ensemble in a pool of threads. Each thread takes the
// next member not yet started; outcome m always belongs to member m, so the
// results do not depend on the number of threads or the order of finishing.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "ensemble/calibration.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/member_run.h"
#include "ensemble/overrides.h"
#include "base/message.h"

// Runs members by index: workers draw indices from one shared counter, and each writes only the
// outcome of that index, so outcomes need no lock. A member's failure stays in its outcome and is
// not returned. The daily series are dropped once scored, which keeps memory down in large
// ensembles.
void ensemble_member(const ensemble_base& base, const member_table& members, const member_plan& plan,
                     const calibration* calib, std::size_t m, member_outcome* out)
{
    member_overrides o;
    member_overrides_make(members, m, &o);
    member_run(base, o, plan, out);
    if (calib != nullptr) calibration_score(*calib, out);
    out->series.clear();
}

int ensemble_run(const ensemble_base& base, const member_table& members, const member_plan& plan,
                 const ensemble_options& options, std::vector<member_outcome>* outcomes)
{
    const std::size_t total = members.text.size();
    outcomes->assign(total, member_outcome{});
    // Between 1 and the member count: 8 threads for 3 members become 3, and 0 becomes 1.
    const std::size_t nthreads =
        std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(std::max(options.threads, 1)), total));

    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    auto work = [&]() {
        for (std::size_t m; (m = next.fetch_add(1)) < total;) {
            ensemble_member(base, members, plan, options.calib, m, &(*outcomes)[m]);
            done.fetch_add(1);
            // Locking after the count is raised means the reporting thread cannot miss this
            // wake-up between its test and its wait.
            std::lock_guard<std::mutex> lock(mutex);
            finished.notify_one();
        }
    };

    std::vector<std::thread> pool;
    // Starts at 1 because the last worker is made below, or is the calling thread itself.
    for (std::size_t t = 1; t < nthreads; ++t) pool.emplace_back(work);
    if (options.progress) {
        // The calling thread reports progress while the pool works.
        std::thread last(work);
        std::unique_lock<std::mutex> lock(mutex);
        while (done.load() < total) {
            finished.wait_for(lock, std::chrono::milliseconds(500));
            // The mutex is held during this call, so a slow callback holds up workers that finish
            // a member.
            options.progress(done.load(), total);
        }
        // The last worker may still need the mutex to notify; joining with it held would deadlock.
        lock.unlock();
        last.join();
    } else {
        work();
    }
    for (std::thread& t : pool) t.join();
    return 0;
}

std::string progress_line(std::size_t done, std::size_t total, double seconds)
{
    char line[160];
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    // 20 of 100 members in 10 s give 2 members/s and 40 s left; otherwise the elapsed time is
    // shown.
    if (done > 0 && done < total && rate > 0) {
        const double left = static_cast<double>(total - done) / rate;
        std::snprintf(line, sizeof line, "%zu of %zu members, %.2f members/s, %.0f s left", done, total, rate, left);
    } else {
        std::snprintf(line, sizeof line, "%zu of %zu members, %.2f members/s, %.0f s", done, total, rate, seconds);
    }
    return line;
}
