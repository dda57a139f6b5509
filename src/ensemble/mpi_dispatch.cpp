// Dynamic load balancing of ensemble members over MPI ranks. Every request
// for work (READY, or a RESULT that returns a finished member) gets exactly
// one WORK reply: the next member not yet handed out, or -1 when there is
// none. A rank with T threads asks T times at the start, so it stops after
// T replies of -1. Rank 0 hands out members from the same counter its own
// threads take them from.
#include "ensemble/mpi_dispatch.h"

#include <mpi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "base/message.h"
#include "ensemble/outcome_pack.h"

namespace {

constexpr int TAG_READY = 1;   // worker -> 0: one slot free
constexpr int TAG_RESULT = 2;  // worker -> 0: member index and its outcome; the slot is free again
constexpr int TAG_WORK = 3;    // 0 -> worker: a member index, or -1: stop this slot

using clock_type = std::chrono::steady_clock;

void send_work(int rank, long long member)
{
    MPI_Send(&member, 1, MPI_LONG_LONG, rank, TAG_WORK, MPI_COMM_WORLD);
}

// A RESULT message: the member's index (8 bytes, little-endian) and its outcome.
std::string result_message(std::size_t m, const member_outcome& o)
{
    std::string s;
    for (int k = 0; k < 8; ++k) s.push_back(static_cast<char>((static_cast<std::uint64_t>(m) >> (8 * k)) & 0xff));
    return s + outcome_pack(o);
}

int read_result(const std::string& msg, std::size_t* m, member_outcome* o)
{
    if (msg.size() < 8) return 1;
    std::uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(msg[k])) << (8 * k);
    *m = static_cast<std::size_t>(v);
    return outcome_unpack(msg.substr(8), o);
}

// Rank 0: answers every request and gathers the outcomes, while `threads`
// threads of its own run members too.
int run_root(const ensemble_base& base, const member_table& members, const member_plan& plan,
             const ensemble_options& options, int size, std::vector<member_outcome>* outcomes)
{
    const std::size_t total = members.text.size();
    const int threads = std::max(options.threads, 1);
    outcomes->assign(total, member_outcome{});
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};

    auto work = [&]() {
        for (std::size_t m; (m = next.fetch_add(1)) < total;) {
            ensemble_member(base, members, plan, options.calib, m, &(*outcomes)[m]);
            done.fetch_add(1);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);

    const long long slots = static_cast<long long>(size - 1) * threads;
    long long stopped = 0;
    int rc = 0;
    auto last_report = clock_type::now();
    std::string buf;
    while (stopped < slots || done.load() < total) {
        int flag = 0;
        MPI_Status st;
        MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &flag, &st);
        if (flag) {
            int count = 0;
            MPI_Get_count(&st, MPI_BYTE, &count);
            buf.resize(static_cast<std::size_t>(count));
            MPI_Recv(buf.data(), count, MPI_BYTE, st.MPI_SOURCE, st.MPI_TAG, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
            if (st.MPI_TAG == TAG_RESULT) {
                // A result that cannot be read still counts, so that the
                // job ends (and fails) instead of waiting for it.
                std::size_t m = 0;
                member_outcome o;
                if (read_result(buf, &m, &o) || m >= total) {
                    msg_printf("Error: rank %d sent a result that cannot be read\n", st.MPI_SOURCE);
                    rc = 1;
                } else {
                    (*outcomes)[m] = std::move(o);
                }
                done.fetch_add(1);
            }
            const std::size_t m = next.fetch_add(1);
            if (m < total) {
                send_work(st.MPI_SOURCE, static_cast<long long>(m));
            } else {
                send_work(st.MPI_SOURCE, -1);
                ++stopped;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (options.progress && clock_type::now() - last_report > std::chrono::milliseconds(500)) {
            options.progress(done.load(), total);
            last_report = clock_type::now();
        }
    }
    for (std::thread& t : pool) t.join();
    if (options.progress) options.progress(done.load(), total);
    return rc;
}

// A rank other than 0: `threads` slots ask for members, run them and
// return their outcomes until every slot is told to stop. MPI is polled
// only while a request waits for its reply; while every slot is busy the
// calling thread sleeps until a member finishes, so a rank costs one core
// a slot and no more.
int run_worker(const ensemble_base& base, const member_table& members, const member_plan& plan,
               const ensemble_options& options)
{
    const int threads = std::max(options.threads, 1);
    std::mutex mutex;
    std::condition_variable cv;        // a member to run, or a stop
    std::condition_variable finished;  // an outcome to send
    std::deque<long long> todo;
    std::deque<std::string> results;

    auto work = [&]() {
        for (;;) {
            long long m;
            {
                std::unique_lock<std::mutex> lock(mutex);
                cv.wait(lock, [&] { return !todo.empty(); });
                m = todo.front();
                todo.pop_front();
            }
            if (m < 0) return;
            member_outcome o;
            ensemble_member(base, members, plan, options.calib, static_cast<std::size_t>(m), &o);
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(result_message(static_cast<std::size_t>(m), o));
            finished.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (int t = 0; t < threads; ++t) MPI_Send(nullptr, 0, MPI_BYTE, 0, TAG_READY, MPI_COMM_WORLD);
    int waiting = threads;  // requests sent and not yet answered
    int stops = 0;          // slots told to stop

    while (stops < threads) {
        bool busy = false;
        int flag = 0;
        if (waiting > 0) MPI_Iprobe(0, TAG_WORK, MPI_COMM_WORLD, &flag, MPI_STATUS_IGNORE);
        if (flag) {
            long long m = 0;
            MPI_Recv(&m, 1, MPI_LONG_LONG, 0, TAG_WORK, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
            --waiting;
            std::lock_guard<std::mutex> lock(mutex);
            todo.push_back(m);
            if (m < 0) ++stops;
            cv.notify_one();
            busy = true;
        }
        std::deque<std::string> out;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Nothing asked of rank 0: wait for a member to finish.
            if (!busy && waiting == 0 && stops < threads)
                finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return !results.empty(); });
            out.swap(results);
        }
        for (std::string& r : out) {
            MPI_Send(r.data(), static_cast<int>(r.size()), MPI_BYTE, 0, TAG_RESULT, MPI_COMM_WORLD);
            ++waiting;
            busy = true;
        }
        if (!busy && waiting > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A stop reaches a slot only after its last result was sent.
    {
        std::lock_guard<std::mutex> lock(mutex);
        cv.notify_all();
    }
    for (std::thread& t : pool) t.join();
    return 0;
}

}  // namespace

bool mpi_launched()
{
    for (const char* v : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"})
        if (std::getenv(v) != nullptr) return true;
    return false;
}

int mpi_start(int* argc, char*** argv, int* rank, int* size)
{
    int provided = 0;
    if (MPI_Init_thread(argc, argv, MPI_THREAD_FUNNELED, &provided) != MPI_SUCCESS) {
        msg_printf("Error: MPI cannot start\n");
        return 1;
    }
    if (provided < MPI_THREAD_FUNNELED) {
        msg_printf("Error: the MPI library does not allow threads beside the thread that calls it\n");
        MPI_Finalize();
        return 1;
    }
    MPI_Comm_rank(MPI_COMM_WORLD, rank);
    MPI_Comm_size(MPI_COMM_WORLD, size);
    return 0;
}

void mpi_stop()
{
    MPI_Finalize();
}

int mpi_all_ok(int ok)
{
    int all = 0;
    MPI_Allreduce(&ok, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
    return all;
}

int mpi_ensemble_run(const ensemble_base& base, const member_table& members, const member_plan& plan,
                     const ensemble_options& options, std::vector<member_outcome>* outcomes)
{
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    outcomes->clear();
    int rc = rank == 0 ? run_root(base, members, plan, options, size, outcomes)
                       : run_worker(base, members, plan, options);
    return mpi_all_ok(rc == 0) ? 0 : 1;
}
