// A member's outcome as a flat byte string, so that a rank can send it to
// the rank that gathers the results: fixed-width little-endian integers and
// IEEE 754 doubles, lengths before their contents.
#include <cstring>

#include "ensemble/member_run.h"
#include "ensemble/outcome_pack.h"
#include "base/message.h"

namespace {

// Shifts the value out low byte first instead of copying memory, so the bytes are the same
// whatever the host's byte order: 258 gives 02 01 and six zero bytes.
void put_u64(std::string* s, std::uint64_t v)
{
    for (int k = 0; k < 8; ++k) s->push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}

void put_f64(std::string* s, double x)
{
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    put_u64(s, u);
}

// Keeps a reference to the message, so the string must outlive the reader. Once a read clears ok
// nothing sets it again, which lets outcome_unpack test it after several reads.
struct reader {
    const std::string& s;
    std::size_t pos = 0;
    bool ok = true;
    std::uint64_t u64()
    {
        if (pos + 8 > s.size()) {
            ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended
        // and fill the higher bytes with ones.
        for (int k = 0; k < 8; ++k) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[pos + k])) << (8 * k);
        pos += 8;
        return v;
    }
    double f64()
    {
        const std::uint64_t u = u64();
        double x;
        std::memcpy(&x, &u, sizeof x);
        return x;
    }
    std::size_t count()
    {
        const std::uint64_t n = u64();
        if (n > s.size()) ok = false;  // longer than the whole message: corrupt
        return ok ? static_cast<std::size_t>(n) : 0;
    }
};

}  // namespace

// The order of the fields is the format, and outcome_unpack must read them in the same order. An
// outcome with no messages, summaries or scores takes 64 bytes.
std::string outcome_pack(const member_outcome& o)
{
    std::string s;
    // Widening through int64_t keeps the sign: -1 travels as 64 one bits and narrows back to -1.
    put_u64(&s, static_cast<std::uint64_t>(static_cast<std::int64_t>(o.status)));
    put_u64(&s, static_cast<std::uint64_t>(static_cast<std::int64_t>(o.first_year)));
    put_u64(&s, static_cast<std::uint64_t>(static_cast<std::int64_t>(o.spinup_years)));
    put_f64(&s, o.read_seconds);
    put_f64(&s, o.run_seconds);
    put_u64(&s, o.messages.size());
    s += o.messages;
    put_u64(&s, o.summaries.size());
    for (double x : o.summaries) put_f64(&s, x);
    put_u64(&s, o.scores.size());
    for (double x : o.scores) put_f64(&s, x);
    return s;
}

int outcome_unpack(const std::string& bytes, member_outcome* o)
{
    *o = member_outcome{};
    reader r{bytes};
    o->status = static_cast<int>(static_cast<std::int64_t>(r.u64()));
    o->first_year = static_cast<int>(static_cast<std::int64_t>(r.u64()));
    o->spinup_years = static_cast<int>(static_cast<std::int64_t>(r.u64()));
    o->read_seconds = r.f64();
    o->run_seconds = r.f64();
    const std::size_t nm = r.count();
    // count() has limited nm to the message size, so this sum cannot wrap around.
    if (r.ok && r.pos + nm <= bytes.size()) {
        o->messages = bytes.substr(r.pos, nm);
        r.pos += nm;
    } else {
        r.ok = false;
    }
    const std::size_t ns = r.count();
    for (std::size_t i = 0; r.ok && i < ns; ++i) o->summaries.push_back(r.f64());
    const std::size_t nc = r.count();
    for (std::size_t i = 0; r.ok && i < nc; ++i) o->scores.push_back(r.f64());
    // Bytes left over are refused as well as missing ones. On failure *o may hold the fields read
    // so far.
    if (!r.ok || r.pos != bytes.size()) {
        msg_printf("Error: a member's outcome of %zu bytes is cut short or corrupt\n", bytes.size());
        return 1;
    }
    return 0;
}
