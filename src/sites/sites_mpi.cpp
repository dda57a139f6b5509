// The sites of a table spread over the ranks of an MPI job: rank 0 hands out
// one site at a time to whichever slot asks (dynamic load balancing: sites
// differ in length) and runs sites in its own threads meanwhile. The results
// are the sites' folders on the shared file system, so nothing but the site
// numbers travels. Only the thread that started MPI calls it.
#include "sites/sites_mpi.h"

#include <mpi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/message.h"

namespace {

constexpr int TAG_READY = 11;  // worker -> 0: one slot free
constexpr int TAG_WORK = 12;   // 0 -> worker: a row, or -1: stop this slot

struct slot_work {
    const site_table* t;
    const sites_options* opt;
    const std::function<void(const site_row&, const site_outcome&)>* report;
    std::mutex* report_lock;
};

void one_site(const slot_work& w, std::size_t row)
{
    site_outcome o;
    std::string messages;
    {
        message_capture capture(&messages);
        site_run(w.t->rows[row], *w.opt, &o);
    }
    std::lock_guard<std::mutex> lock(*w.report_lock);
    if (!messages.empty()) msg_printf("%s", messages.c_str());
    if (*w.report) (*w.report)(w.t->rows[row], o);
}

void run_root(const slot_work& w, std::size_t begin, std::size_t end, int threads, int size)
{
    std::atomic<std::size_t> next{begin};
    auto work = [&]() {
        for (std::size_t r; (r = next.fetch_add(1)) < end;) one_site(w, r);
    };
    std::vector<std::thread> pool;
    for (int k = 0; k < threads; ++k) pool.emplace_back(work);
    const long long slots = static_cast<long long>(size - 1) * threads;
    long long stopped = 0;
    while (stopped < slots) {
        int flag = 0;
        MPI_Status st;
        MPI_Iprobe(MPI_ANY_SOURCE, TAG_READY, MPI_COMM_WORLD, &flag, &st);
        if (!flag) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        MPI_Recv(nullptr, 0, MPI_BYTE, st.MPI_SOURCE, TAG_READY, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
        const std::size_t r = next.fetch_add(1);
        long long reply = r < end ? static_cast<long long>(r) : -1;
        if (reply < 0) ++stopped;
        MPI_Send(&reply, 1, MPI_LONG_LONG, st.MPI_SOURCE, TAG_WORK, MPI_COMM_WORLD);
    }
    for (std::thread& t : pool) t.join();
}

void run_worker(const slot_work& w, int threads)
{
    std::mutex lock;
    std::condition_variable cv, freed;
    std::deque<long long> todo;
    int free_slots = threads;
    auto work = [&]() {
        for (;;) {
            long long r;
            {
                std::unique_lock<std::mutex> l(lock);
                cv.wait(l, [&] { return !todo.empty(); });
                r = todo.front();
                todo.pop_front();
            }
            if (r < 0) return;
            one_site(w, static_cast<std::size_t>(r));
            std::lock_guard<std::mutex> l(lock);
            ++free_slots;
            freed.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (int k = 0; k < threads; ++k) pool.emplace_back(work);
    int stops = 0;
    while (stops < threads) {
        int ask = 0;
        {
            std::unique_lock<std::mutex> l(lock);
            freed.wait(l, [&] { return free_slots > 0; });
            ask = free_slots;
            free_slots = 0;
        }
        for (int k = 0; k < ask; ++k) {
            MPI_Send(nullptr, 0, MPI_BYTE, 0, TAG_READY, MPI_COMM_WORLD);
            long long r = -1;
            MPI_Recv(&r, 1, MPI_LONG_LONG, 0, TAG_WORK, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
            if (r < 0) ++stops;
            std::lock_guard<std::mutex> l(lock);
            todo.push_back(r);
            cv.notify_one();
        }
    }
    for (std::thread& t : pool) t.join();
}

}  // namespace

int mpi_sites_run(const site_table& t, std::size_t begin, std::size_t end, const sites_options& opt, int threads,
                  const std::function<void(const site_row&, const site_outcome&)>& report)
{
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    std::mutex report_lock;
    const slot_work w{&t, &opt, &report, &report_lock};
    if (rank == 0) run_root(w, begin, end, threads, size);
    else run_worker(w, threads);
    MPI_Barrier(MPI_COMM_WORLD);
    return 0;
}
