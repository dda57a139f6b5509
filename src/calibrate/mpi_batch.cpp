// A calibration's batches over MPI ranks; see mpi_batch.h. The outcomes of
// a rank travel as bytes: per point its index, status, log-likelihood,
// first year, message and series, each length first.
#include "calibrate/mpi_batch.h"

#include <mpi.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/message.h"

namespace {

// Copies the value's raw bytes, so T must be trivially copyable and the ranks must share one byte
// order and layout.
template <class T>
void put(std::string* s, const T& v)
{
    s->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Checks the remaining length before it reads; on failure neither the position nor the value
// changes.
template <class T>
bool get(const std::string& s, std::size_t* at, T* v)
{
    if (*at + sizeof(T) > s.size()) return false;
    std::memcpy(v, s.data() + *at, sizeof(T));
    *at += sizeof(T);
    return true;
}

// The order and the fixed-width types must match unpack exactly, since the bytes carry no field
// names.
void pack(std::uint64_t index, const point_outcome& o, std::string* s)
{
    put(s, index);
    put(s, static_cast<std::int32_t>(o.status));
    put(s, o.loglik);
    put(s, static_cast<std::int32_t>(o.first_year));
    put(s, static_cast<std::uint64_t>(o.message.size()));
    s->append(o.message);
    put(s, static_cast<std::uint64_t>(o.series.size()));
    for (const std::vector<float>& v : o.series) {
        put(s, static_cast<std::uint64_t>(v.size()));
        s->append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(float));
    }
}

bool unpack(const std::string& s, std::size_t* at, std::vector<point_outcome>* out)
{
    std::uint64_t index = 0, n = 0;
    std::int32_t status = 0, first_year = 0;
    point_outcome o;
    // Here n is the message length. The index is checked against the batch size before it selects
    // a slot in out.
    if (!get(s, at, &index) || !get(s, at, &status) || !get(s, at, &o.loglik) || !get(s, at, &first_year) ||
        !get(s, at, &n) || index >= out->size() || *at + n > s.size())
        return false;
    o.status = status;
    o.first_year = first_year;
    o.message.assign(s, *at, n);
    *at += n;
    // From here n is the number of series, each with its own length in front.
    if (!get(s, at, &n)) return false;
    o.series.resize(n);
    for (std::vector<float>& v : o.series) {
        std::uint64_t len = 0;
        if (!get(s, at, &len) || *at + len * sizeof(float) > s.size()) return false;
        v.resize(len);
        std::memcpy(v.data(), s.data() + *at, len * sizeof(float));
        *at += len * sizeof(float);
    }
    (*out)[index] = std::move(o);
    return true;
}

}  // namespace

// A collective call: each rank must enter it with the same points, because a rank evaluates its
// share of its own copy and the results are matched by index alone. Afterwards each rank holds the
// outcomes of the whole batch.
int mpi_calibrate_batch(const calibrate_problem& p, int threads, const std::vector<std::vector<double>>& points,
                        bool keep_series, std::vector<point_outcome>* out)
{
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    out->assign(points.size(), point_outcome{});

    std::vector<std::size_t> mine;
    std::vector<std::vector<double>> my_points;
    // Deals the points out in turn: with 3 ranks and 8 points, rank 1 takes 1, 4 and 7. A rank
    // beyond the number of points takes none, yet still joins the exchange with zero bytes.
    for (std::size_t i = static_cast<std::size_t>(rank); i < points.size(); i += static_cast<std::size_t>(size)) {
        mine.push_back(i);
        my_points.push_back(points[i]);
    }
    std::vector<point_outcome> my_out;
    calibrate_batch(p, threads, my_points, keep_series, &my_out);
    std::string bytes;
    // Position k in my_out belongs to batch index mine[k], which travels with the outcome.
    for (std::size_t k = 0; k < mine.size(); ++k) pack(mine[k], my_out[k], &bytes);

    // Every rank's bytes to every rank.
    const int len = static_cast<int>(bytes.size());
    std::vector<int> lens(static_cast<std::size_t>(size)), offsets(static_cast<std::size_t>(size));
    // The lengths go first because MPI_Allgatherv needs the count and offset of each rank's part
    // before it can receive.
    MPI_Allgather(&len, 1, MPI_INT, lens.data(), 1, MPI_INT, MPI_COMM_WORLD);
    long long total = 0;
    for (int r = 0; r < size; ++r) {
        offsets[static_cast<std::size_t>(r)] = static_cast<int>(total);
        total += lens[static_cast<std::size_t>(r)];
    }
    // MPI counts and offsets are ints, so the total must fit one. The ranks see the same lengths
    // and therefore give up together, leaving none waiting in the next call.
    if (total > 2147483647LL) {
        msg_printf("Error: the outcomes of one batch exceed 2 GB; ask for fewer band draws\n");
        return 1;
    }
    std::string all(static_cast<std::size_t>(total), '\0');
    MPI_Allgatherv(bytes.data(), len, MPI_BYTE, all.data(), lens.data(), offsets.data(), MPI_BYTE, MPI_COMM_WORLD);
    // Reads outcome after outcome, this rank's own included. They arrive grouped by rank, and the
    // stored index puts them back in the order of the points.
    std::size_t at = 0;
    while (at < all.size()) {
        if (!unpack(all, &at, out)) {
            msg_printf("Error: the outcomes of a batch could not be read from another rank\n");
            return 1;
        }
    }
    return 0;
}
