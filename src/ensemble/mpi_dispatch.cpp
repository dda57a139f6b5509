// Members over MPI ranks: a fixed share taken before MPI is up, then the
// members left in chunks from rank 0. Every request of a rank (REQUEST)
// gets exactly one WORK reply: a chunk of member indices, or none when no
// member is left, after which the rank asks no more.
#include "ensemble/mpi_dispatch.h"

#include <mpi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "base/message.h"
#include "ensemble/outcome_pack.h"

namespace {

constexpr int TAG_CLAIMED = 1;  // worker -> 0: the fixed share it took (launch rank, launch size, count)
constexpr int TAG_REQUEST = 2;  // worker -> 0: outcomes (perhaps none) and a request for members
constexpr int TAG_RESULTS = 3;  // worker -> 0: outcomes, no request
constexpr int TAG_WORK = 4;     // 0 -> worker: member indices; none: no member is left

// The claim counter of the fixed share once MPI has taken over: every later
// claim finds it at or above this.
constexpr std::int64_t CLOSED = std::int64_t{1} << 62;

// A chunk should hold at least this much work, so that its messages cost
// next to nothing [s].
constexpr double CHUNK_SECONDS = 0.005;

using clock_type = std::chrono::steady_clock;

void put_u64(std::string* s, std::uint64_t v)
{
    for (int k = 0; k < 8; ++k) s->push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}

bool get_u64(const std::string& s, std::size_t* pos, std::uint64_t* v)
{
    if (*pos + 8 > s.size()) return false;
    *v = 0;
    for (int k = 0; k < 8; ++k) *v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[*pos + k])) << (8 * k);
    *pos += 8;
    return true;
}

}  // namespace

struct mpi_ensemble {
    const ensemble_base* base = nullptr;
    const member_table* members = nullptr;
    const member_plan* plan = nullptr;
    ensemble_options options;
    launch_place place;
    std::size_t total = 0;
    int threads = 1;
    std::vector<member_outcome> outcomes;  // this rank's outcomes, by member

    std::atomic<std::int64_t> claims{0};  // of the fixed share; CLOSED once MPI took over
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable work_cv;      // a member to run, the end, or a cancel
    std::condition_variable finished_cv;  // a member finished or a thread went idle
    std::deque<std::size_t> todo;         // members handed to this rank
    bool no_more = false;                 // nothing will be added to todo
    std::vector<std::size_t> ready;       // finished, outcome not yet passed on
    int idle = 0;                         // threads waiting for a member
    std::vector<std::thread> pool;
};

namespace {

void run_one(mpi_ensemble* j, std::size_t m)
{
    ensemble_member(*j->base, *j->members, *j->plan, j->options.calib, m, &j->outcomes[m]);
    std::lock_guard<std::mutex> lock(j->mutex);
    j->ready.push_back(m);
    j->finished_cv.notify_all();
}

// A thread: its part of the fixed share while MPI starts, then the members
// handed to the rank.
void work(mpi_ensemble* j)
{
    if (j->place.rank >= 0 && j->place.size > 0) {
        while (!j->cancelled.load()) {
            const std::int64_t k = j->claims.fetch_add(1);
            if (k >= CLOSED) break;
            const std::size_t m = static_cast<std::size_t>(j->place.rank) + static_cast<std::size_t>(k) *
                                                                                 static_cast<std::size_t>(j->place.size);
            if (m >= j->total) break;
            run_one(j, m);
        }
    }
    for (;;) {
        std::size_t m;
        {
            std::unique_lock<std::mutex> lock(j->mutex);
            ++j->idle;
            j->finished_cv.notify_all();
            j->work_cv.wait(lock, [&] { return !j->todo.empty() || j->no_more || j->cancelled.load(); });
            if (j->cancelled.load() || j->todo.empty()) return;  // idle for good
            --j->idle;
            m = j->todo.front();
            j->todo.pop_front();
        }
        run_one(j, m);
    }
}

void end_job(mpi_ensemble* j)
{
    j->claims.store(CLOSED);
    {
        std::lock_guard<std::mutex> lock(j->mutex);
        j->no_more = true;
        j->work_cv.notify_all();
    }
    for (std::thread& t : j->pool)
        if (t.joinable()) t.join();
}

void delete_job(mpi_ensemble* j)
{
    if (j == nullptr) return;
    j->cancelled.store(true);
    end_job(j);
    delete j;
}

// The fixed share's members a process took: the first `count` of
// rank, rank + size, ... below total.
template <typename F>
void for_each_claimed(std::size_t total, int rank, int size, std::uint64_t count, F f)
{
    if (rank < 0 || size <= 0) return;
    for (std::uint64_t k = 0; k < count; ++k) {
        const std::size_t m = static_cast<std::size_t>(rank) + static_cast<std::size_t>(k) * static_cast<std::size_t>(size);
        if (m >= total) return;
        f(m);
    }
}

// How many of its claims name a member (the count stops at the first beyond the table).
std::uint64_t claimed_members(std::size_t total, launch_place p, std::int64_t claims)
{
    std::uint64_t n = 0;
    for_each_claimed(total, p.rank, p.size, static_cast<std::uint64_t>(claims), [&](std::size_t) { ++n; });
    return n;
}

// Outcomes as one message: for each, its member index and its outcome's length and bytes.
void pack_outcomes(const mpi_ensemble* j, const std::vector<std::size_t>& ms, std::string* msg)
{
    for (std::size_t m : ms) {
        const std::string o = outcome_pack(j->outcomes[m]);
        put_u64(msg, m);
        put_u64(msg, o.size());
        msg->append(o);
    }
}

// The rank's threads have given up what they finished.
std::vector<std::size_t> take_ready(mpi_ensemble* j)
{
    std::lock_guard<std::mutex> lock(j->mutex);
    std::vector<std::size_t> out;
    out.swap(j->ready);
    return out;
}

void hand_to_threads(mpi_ensemble* j, const std::vector<std::size_t>& ms, bool last)
{
    std::lock_guard<std::mutex> lock(j->mutex);
    for (std::size_t m : ms) j->todo.push_back(m);
    if (last) j->no_more = true;
    j->work_cv.notify_all();
}

// A rank other than 0: reports its share, then asks for chunks whenever its
// threads run short, and passes every outcome on, until no member is left.
int run_worker(mpi_ensemble* j)
{
    const std::int64_t claims = std::min<std::int64_t>(j->claims.exchange(CLOSED), CLOSED);
    const std::int64_t claimed[3] = {j->place.rank, j->place.size,
                                     static_cast<std::int64_t>(claimed_members(j->total, j->place, claims))};
    MPI_Send(claimed, 3, MPI_INT64_T, 0, TAG_CLAIMED, MPI_COMM_WORLD);

    bool pending = false;  // a request waits for its reply
    bool last = false;     // the reply said no member is left
    std::string buf;
    for (;;) {
        std::vector<std::size_t> done = take_ready(j);
        std::size_t queued;
        int idle;
        {
            std::lock_guard<std::mutex> lock(j->mutex);
            queued = j->todo.size();
            idle = j->idle;
        }
        if (!last && !pending && queued < static_cast<std::size_t>(j->threads)) {
            std::string msg;
            pack_outcomes(j, done, &msg);
            MPI_Send(msg.data(), static_cast<int>(msg.size()), MPI_BYTE, 0, TAG_REQUEST, MPI_COMM_WORLD);
            pending = true;
        } else if (!done.empty()) {
            std::string msg;
            pack_outcomes(j, done, &msg);
            MPI_Send(msg.data(), static_cast<int>(msg.size()), MPI_BYTE, 0, TAG_RESULTS, MPI_COMM_WORLD);
        }
        if (pending) {
            int flag = 0;
            MPI_Status st;
            MPI_Iprobe(0, TAG_WORK, MPI_COMM_WORLD, &flag, &st);
            if (flag) {
                int count = 0;
                MPI_Get_count(&st, MPI_INT64_T, &count);
                std::vector<std::int64_t> chunk(static_cast<std::size_t>(count));
                MPI_Recv(chunk.data(), count, MPI_INT64_T, 0, TAG_WORK, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
                pending = false;
                last = count == 0;
                std::vector<std::size_t> ms(chunk.begin(), chunk.end());
                hand_to_threads(j, ms, last);
                continue;
            }
        }
        if (last && queued == 0 && idle == j->threads && done.empty()) {
            std::lock_guard<std::mutex> lock(j->mutex);
            if (j->ready.empty()) break;
            continue;
        }
        // Wait for a thread, or (a reply pending) for rank 0, briefly.
        std::unique_lock<std::mutex> lock(j->mutex);
        j->finished_cv.wait_for(lock, pending ? std::chrono::microseconds(500) : std::chrono::milliseconds(20),
                                [&] { return !j->ready.empty(); });
    }
    end_job(j);
    return 0;
}

// Rank 0: gathers the shares the ranks took, hands out the rest in chunks
// (its own threads take theirs the same way), and gathers every outcome.
int run_root(mpi_ensemble* j, int size, std::vector<member_outcome>* outcomes)
{
    const std::size_t total = j->total;
    const std::int64_t claims = std::min<std::int64_t>(j->claims.exchange(CLOSED), CLOSED);
    std::vector<char> taken(total, 0);
    std::vector<char> have(total, 0);  // outcome in place
    std::size_t received = 0;
    for_each_claimed(total, j->place.rank, j->place.size, claimed_members(total, j->place, claims),
                     [&](std::size_t m) { taken[m] = 1; });
    for (int r = 1; r < size; ++r) {
        std::int64_t c[3] = {0, 0, 0};
        MPI_Status st;
        MPI_Recv(c, 3, MPI_INT64_T, MPI_ANY_SOURCE, TAG_CLAIMED, MPI_COMM_WORLD, &st);
        for_each_claimed(total, static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<std::uint64_t>(c[2]),
                         [&](std::size_t m) { taken[m] = 1; });
    }
    std::vector<std::size_t> left;
    for (std::size_t m = 0; m < total; ++m)
        if (!taken[m]) left.push_back(m);
    std::size_t next = 0;  // of left

    // Cost of a member from the outcomes seen, for the least chunk.
    double seconds = 0;
    std::size_t timed = 0;
    auto count = [&](std::size_t m, const member_outcome& o) {
        if (have[m]) return;  // the same member twice (a launcher's numbering off): the first stays
        have[m] = 1;
        ++received;
        seconds += o.read_seconds + o.run_seconds;
        ++timed;
    };
    const std::size_t slots = static_cast<std::size_t>(size) * static_cast<std::size_t>(j->threads);
    auto chunk = [&](std::size_t at_least) {
        const std::size_t remaining = left.size() - next;
        std::size_t k = (remaining + 2 * slots - 1) / (2 * slots);
        if (timed > 0 && seconds > 0) {
            const double per = seconds / static_cast<double>(timed);
            k = std::max(k, static_cast<std::size_t>(CHUNK_SECONDS / per) + 1);
        }
        k = std::min(std::max({k, at_least, std::size_t{1}}), remaining);
        std::vector<std::size_t> ms(left.begin() + static_cast<long>(next), left.begin() + static_cast<long>(next + k));
        next += k;
        return ms;
    };

    outcomes->assign(total, member_outcome{});
    int rc = 0;
    int stopped = 0;  // workers told no member is left
    bool own_last = false;
    auto last_report = clock_type::now();
    std::string buf;
    while (received < total || stopped < size - 1) {
        bool busy = false;
        // Rank 0's own threads.
        for (std::size_t m : take_ready(j)) {
            (*outcomes)[m] = std::move(j->outcomes[m]);
            count(m, (*outcomes)[m]);
            busy = true;
        }
        if (!own_last) {
            std::size_t queued;
            {
                std::lock_guard<std::mutex> lock(j->mutex);
                queued = j->todo.size();
            }
            if (queued < static_cast<std::size_t>(j->threads)) {
                std::vector<std::size_t> ms = chunk(static_cast<std::size_t>(j->threads) - queued);
                own_last = next == left.size();
                hand_to_threads(j, ms, own_last);
            }
        }
        // The other ranks.
        int flag = 0;
        MPI_Status st;
        MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &flag, &st);
        if (flag) {
            busy = true;
            int bytes = 0;
            MPI_Get_count(&st, MPI_BYTE, &bytes);
            buf.resize(static_cast<std::size_t>(bytes));
            MPI_Recv(buf.data(), bytes, MPI_BYTE, st.MPI_SOURCE, st.MPI_TAG, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
            std::size_t pos = 0;
            while (pos < buf.size()) {
                // An outcome that cannot be read fails the job (and ends it:
                // the member counts as received).
                std::uint64_t m = 0, len = 0;
                member_outcome o;
                if (!get_u64(buf, &pos, &m) || !get_u64(buf, &pos, &len) || len > buf.size() - pos ||
                    outcome_unpack(buf.substr(pos, len), &o) || m >= total) {
                    msg_printf("Error: rank %d sent an outcome that cannot be read\n", st.MPI_SOURCE);
                    rc = 1;
                    received = total;
                    break;
                }
                pos += len;
                if (!have[m]) (*outcomes)[m] = std::move(o);
                count(m, (*outcomes)[m]);
            }
            if (st.MPI_TAG == TAG_REQUEST) {
                std::vector<std::int64_t> reply;
                for (std::size_t m : chunk(static_cast<std::size_t>(j->threads))) reply.push_back(static_cast<std::int64_t>(m));
                MPI_Send(reply.data(), static_cast<int>(reply.size()), MPI_INT64_T, st.MPI_SOURCE, TAG_WORK,
                         MPI_COMM_WORLD);
                if (reply.empty()) ++stopped;
            }
        }
        if (j->options.progress && clock_type::now() - last_report > std::chrono::milliseconds(500)) {
            j->options.progress(received, total);
            last_report = clock_type::now();
        }
        if (!busy) {
            std::unique_lock<std::mutex> lock(j->mutex);
            j->finished_cv.wait_for(lock, std::chrono::microseconds(500), [&] { return !j->ready.empty(); });
        }
    }
    end_job(j);
    for (std::size_t m : take_ready(j)) (*outcomes)[m] = std::move(j->outcomes[m]);
    if (j->options.progress) j->options.progress(received, total);
    return rc;
}

}  // namespace

bool mpi_launched()
{
    for (const char* v : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"})
        if (std::getenv(v) != nullptr) return true;
    return false;
}

launch_place mpi_launch_place()
{
    // Pairs of the rank and the size a launcher sets: Open MPI, then the
    // PMI of MPICH's and other launchers.
    static constexpr const char* names[][2] = {{"OMPI_COMM_WORLD_RANK", "OMPI_COMM_WORLD_SIZE"},
                                               {"PMI_RANK", "PMI_SIZE"}};
    for (const auto& n : names) {
        const char* r = std::getenv(n[0]);
        const char* s = std::getenv(n[1]);
        if (r == nullptr || s == nullptr) continue;
        char* end_r = nullptr;
        char* end_s = nullptr;
        const long rank = std::strtol(r, &end_r, 10);
        const long size = std::strtol(s, &end_s, 10);
        if (*r != '\0' && *end_r == '\0' && *s != '\0' && *end_s == '\0' && rank >= 0 && size > rank && size < (1L << 30))
            return {static_cast<int>(rank), static_cast<int>(size)};
    }
    return {};
}

void mpi_prefer_shared_memory()
{
    // Open MPI's launcher puts the job's size and the ranks on this node in
    // the environment; all on one node: shared memory is the only transport
    // needed, and choosing it spares MPI_Init the probing of the network
    // layers (0.2 s of 0.45 s at 8 ranks on the development machine). A
    // choice of the user's (or the job's) is kept.
    const char* size = std::getenv("OMPI_COMM_WORLD_SIZE");
    const char* local = std::getenv("OMPI_COMM_WORLD_LOCAL_SIZE");
    if (size == nullptr || local == nullptr || std::strcmp(size, local) != 0) return;
    if (std::getenv("OMPI_MCA_pml") == nullptr && std::getenv("OMPI_MCA_btl") == nullptr &&
        std::getenv("OMPI_MCA_mtl") == nullptr) {
        setenv("OMPI_MCA_pml", "ob1", 0);
        setenv("OMPI_MCA_btl", "self,vader", 0);
    }
}

int mpi_start(int* argc, char*** argv, int* rank, int* size)
{
    mpi_prefer_shared_memory();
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

std::unique_ptr<mpi_ensemble, void (*)(mpi_ensemble*)> mpi_ensemble_start(const ensemble_base& base,
                                                                          const member_table& members,
                                                                          const member_plan& plan,
                                                                          const ensemble_options& options,
                                                                          launch_place place)
{
    std::unique_ptr<mpi_ensemble, void (*)(mpi_ensemble*)> j(new mpi_ensemble, delete_job);
    j->base = &base;
    j->members = &members;
    j->plan = &plan;
    j->options = options;
    j->place = place;
    j->total = members.text.size();
    j->threads = std::max(options.threads, 1);
    j->outcomes.assign(j->total, member_outcome{});
    for (int t = 0; t < j->threads; ++t) j->pool.emplace_back(work, j.get());
    return j;
}

int mpi_ensemble_finish(mpi_ensemble* job, const std::function<void(std::size_t, std::size_t)>& progress,
                        std::vector<member_outcome>* outcomes)
{
    job->options.progress = progress;
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    outcomes->clear();
    const int rc = rank == 0 ? run_root(job, size, outcomes) : run_worker(job);
    return mpi_all_ok(rc == 0) ? 0 : 1;
}

int mpi_ensemble_run(const ensemble_base& base, const member_table& members, const member_plan& plan,
                     const ensemble_options& options, std::vector<member_outcome>* outcomes)
{
    auto job = mpi_ensemble_start(base, members, plan, options, launch_place{});
    return mpi_ensemble_finish(job.get(), options.progress, outcomes);
}
