// Priors of a calibration: reading, checking against the domains of the
// parameters, densities and draws. A normal or lognormal prior truncated
// to [L, U] has the density of the distribution divided by its mass in
// [L, U], so that every prior integrates to 1 over its support.
#include "calibrate/priors.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

#include "base/message.h"
#include "calibrate/normal_dist.h"
#include "inputs/epc_domain.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLogSqrt2Pi = 0.91893853320467274178;  // ln sqrt(2 pi)

// The domain of a parameter as bounds with open or closed ends.
struct bounds {
    // Left as they are, these admit every number, which is how a parameter without a domain is
    // treated.
    double lo = -kInf, hi = kInf;
    bool lo_open = false, hi_open = false;
    std::string words;  // the domain in words; empty when the parameter has none
};

// Written as comparisons that must hold, so NaN is outside any bounds.
bool inside(const bounds& b, double x)
{
    return (b.lo_open ? x > b.lo : x >= b.lo) && (b.hi_open ? x < b.hi : x <= b.hi);
}

// Whether [lo, hi] (an end open when marked) lies in b.
bool interval_inside(const bounds& b, double lo, bool lo_open, double hi, bool hi_open)
{
    // A shared end is refused only when the interval contains it and the domain does not: in the
    // domain (0, 1], the interval [0, 0.5] fails and (0, 0.5] passes.
    const bool lo_ok = lo > b.lo || (lo == b.lo && (!b.lo_open || lo_open));
    const bool hi_ok = hi < b.hi || (hi == b.hi && (!b.hi_open || hi_open));
    return lo_ok && hi_ok;
}

// Reads the role and the parsed parameter, so parse_row must have filled them in first. Model
// parameters that are not EPC values, and EPC values without a listed domain, come back unbounded.
bounds domain_of(const prior_spec& p)
{
    bounds b;
    if (p.role == prior_role::model_sd) {
        b.lo = 0;
        b.words = "at least 0";
    } else if (p.role == prior_role::ar1) {
        b.lo = -1;
        b.hi = 1;
        // At -1 or 1 a stationary lag-one process would have infinite variance, so both ends are
        // excluded.
        b.lo_open = b.hi_open = true;
        b.words = "above -1 and below 1";
    } else if (p.param.kind == param_kind::epc) {
        if (const epc_domain* d = epc_domain_of(p.param.epc_position)) {
            b.lo = d->lower;
            b.hi = d->upper;
            b.lo_open = d->lower_open;
            b.hi_open = d->upper_open;
            b.words = epc_domain_text(*d);
            // -9999 ("not given") is a switch, not a value to sample
            const std::size_t at = b.words.find(", or -9999");
            if (at != std::string::npos) b.words.erase(at);
        }
    }
    return b;
}

// Six significant digits, for messages only; the checks compare the full values.
std::string text_of(double x)
{
    char t[32];
    std::snprintf(t, sizeof t, "%g", x);
    return t;
}

bool is_series(const std::string& s)
{
    return s == "GPP" || s == "NEE" || s == "ET";
}

// Mass of the untruncated distribution in [lo, hi].
double mass(const prior_spec& p, double lo, double hi)
{
    // The cumulative distribution is taken at both standardised ends; a lognormal uses the
    // logarithms of the bounds. A bound at or below 0 has no logarithm and maps to -inf, where the
    // distribution function is 0. With a = 0 and b = 1, the interval [0, 1] has mass 0.5.
    if (p.kind == prior_kind::normal) return normal_cdf((hi - p.a) / p.b) - normal_cdf((lo - p.a) / p.b);
    const double llo = lo > 0 ? std::log(lo) : -kInf;
    const double lhi = hi > 0 ? std::log(hi) : -kInf;
    return normal_cdf((lhi - p.a) / p.b) - normal_cdf((llo - p.a) / p.b);
}

// Turns one row into a checked prior, stopping at the first error with one message and a return of
// 1. The order matters: the domain depends on the parameter, the support on distribution, bounds
// and domain, and the normalising constant on the final support.
int parse_row(const csv_row& row, bool bounded_columns, const std::string& name, prior_spec* p)
{
    auto fail = [&](const std::string& what) {
        msg_printf("Error in %s, line %d: %s\n", name.c_str(), row.line, what.c_str());
        return 1;
    };
    *p = prior_spec{};
    p->name = row.fields[0];
    p->line = row.line;

    // The parameter.
    const std::size_t colon = p->name.find(':');
    // Without a colon the position is npos and head is the whole name. model_sd:GPP splits into
    // model_sd and GPP; other names go whole to param_parse.
    const std::string head = p->name.substr(0, colon);
    if (head == "model_sd" || head == "ar1") {
        p->role = head == "model_sd" ? prior_role::model_sd : prior_role::ar1;
        // A bare model_sd or ar1 gets an empty series, which the next test refuses with the list
        // of valid ones.
        p->series = colon == std::string::npos ? "" : p->name.substr(colon + 1);
        if (!is_series(p->series))
            return fail(p->name + ": " + head + " needs a daily series, " + head + ":GPP, " + head + ":NEE or " +
                        head + ":ET");
    } else {
        std::string why;
        int rc;
        {
            // Catches param_parse's own message so that it can be reported again with file and
            // line. The inner block ends the capture before fail() prints; otherwise that message
            // would be caught as well.
            message_capture capture(&why);
            rc = param_parse(p->name, &p->param);
        }
        if (rc) {
            while (!why.empty() && why.back() == '\n') why.pop_back();
            // Drops the 7 characters of the prefix, since fail() puts its own "Error in ..." in
            // front.
            if (why.rfind("Error: ", 0) == 0) why.erase(0, 7);
            return fail(why);
        }
        // Tested before the distribution is read, so it applies to fixed rows too.
        if (p->param.kind == param_kind::epc && p->param.integer)
            return fail(p->name + " is a whole number; the sampler moves continuous values only");
    }

    // The distribution.
    const std::string& dist = row.fields[1];
    if (dist == "uniform") p->kind = prior_kind::uniform;
    else if (dist == "normal") p->kind = prior_kind::normal;
    else if (dist == "lognormal") p->kind = prior_kind::lognormal;
    else if (dist == "fixed") p->kind = prior_kind::fixed;
    else return fail("distribution \"" + dist + "\" is none of uniform, normal, lognormal, fixed");

    // The numbers as the tools' tables have them: decimal or exponent
    // notation, no leading zero (which could be meant as octal).
    const auto number = [&](const char* what, const std::string& field, double* x) {
        // decimal_parse alone decides; number_parse is called after a refusal only to choose the
        // wording.
        if (decimal_parse(field, x)) return true;
        fail(std::string(what) + " = \"" + field + "\" " +
             (number_parse(field, x) ? "has a leading zero, which could be meant as octal; write it without"
                                     : "is no finite number"));
        return false;
    };
    if (!number("a", row.fields[2], &p->a)) return 1;
    const bool b_given = !row.fields[3].empty();
    // A fixed row may leave b empty, but a b that is given must still be a number.
    if ((p->kind != prior_kind::fixed || b_given) && !number("b", row.fields[3], &p->b)) return 1;
    double lower = -kInf, upper = kInf;
    bool lower_given = false, upper_given = false;
    // Fields 4 and 5 exist only under the long header; priors_parse has already matched the row's
    // width to it. An empty field means no bound on that side.
    if (bounded_columns) {
        if (!row.fields[4].empty()) {
            if (!number("lower", row.fields[4], &lower)) return 1;
            lower_given = true;
        }
        if (!row.fields[5].empty()) {
            if (!number("upper", row.fields[5], &upper)) return 1;
            upper_given = true;
        }
        // Negated so that equal bounds are refused too.
        if (lower_given && upper_given && !(lower < upper))
            return fail("lower " + text_of(lower) + " must be below upper " + text_of(upper));
    }

    const bounds dom = domain_of(*p);
    const std::string in_domain = dom.words.empty() ? "" : " (the domain of " + p->name + ": " + dom.words + ")";
    if (p->kind == prior_kind::fixed) {
        if (!inside(dom, p->a))
            return fail("the fixed value " + text_of(p->a) + " lies outside the domain of " + p->name + ": " +
                        dom.words);
        if (lower_given || upper_given) return fail("a fixed value takes no lower or upper bound");
        // The support shrinks to the single point a with closed ends, so prior_log_density gives 0
        // there and -inf elsewhere.
        p->lower = p->upper = p->a;
        return 0;
    }

    // Bounds of the user's own must lie in the domain.
    for (const auto& [given, v, what] : {std::tuple{lower_given, lower, "lower"}, std::tuple{upper_given, upper, "upper"}})
        if (given && !inside(dom, v))
            return fail(std::string("the ") + what + " bound " + text_of(v) + " lies outside the domain of " + p->name +
                        ": " + dom.words);

    // The distribution's own support, cut by the truncation.
    double lo = -kInf, hi = kInf;
    // From here lo and hi narrow in three steps: the distribution's natural range, the user's
    // bounds, then for a normal the domain.
    bool lo_open = false, hi_open = false;
    switch (p->kind) {
    case prior_kind::uniform:
        if (!(p->a < p->b)) return fail("a uniform prior needs a < b, not " + text_of(p->a) + " and " + text_of(p->b));
        lo = p->a;
        hi = p->b;
        break;
    case prior_kind::normal:
    case prior_kind::lognormal:
        // The reach test below works in the logarithm for a lognormal, where ln(FLT_MAX) is about
        // 88.7: with a = 0, b = 8 reaches 80 and passes, b = 9 reaches 90 and is refused.
        if (!(p->b > 0)) return fail("the standard deviation b must be above 0, not " + text_of(p->b));
        // Draws within ten standard deviations stay numbers of single
        // precision, as the model's values are: beyond, a draw overflows
        // to infinity or (lognormal) vanishes to 0 and the chains stall.
        if (const double reach = p->kind == prior_kind::lognormal ? std::log(FLT_MAX) : FLT_MAX;
            !(std::fabs(p->a) + 10 * p->b <= reach))
            return fail("the " + dist + " prior of " + p->name + " reaches beyond " + text_of(reach) +
                        (p->kind == prior_kind::lognormal ? " in the logarithm" : "") +
                        " within ten standard deviations (|a| + 10 b), where its draws are no longer numbers of "
                        "single precision");
        // A lognormal value is above 0, so 0 itself is left out; this also keeps log(x) finite in
        // the density.
        if (p->kind == prior_kind::lognormal) {
            lo = 0;
            lo_open = true;
        }
        break;
    case prior_kind::fixed:
        break;
    }
    // A user's bound can only narrow the support, and is then part of it. One at or beyond the
    // natural end changes nothing: lower = 0 on a lognormal leaves 0 excluded.
    if (lower_given && lower > lo) {
        lo = lower;
        lo_open = false;
    }
    if (upper_given && upper < hi) {
        hi = upper;
        hi_open = false;
    }
    // Catches bounds that miss the distribution: uniform from 0 to 1 with lower = 2 gives lo = 2
    // and hi = 1.
    if (!(lo < hi)) return fail("the bounds leave no value of the " + dist + " prior");

    // A normal prior without a bound of its own is truncated by the domain;
    // any other support must lie inside it.
    if (p->kind == prior_kind::normal) {
        // Only sides without a user's bound are cut, as given bounds were already checked against
        // the domain. A normal prior on ar1 without bounds becomes the open interval (-1, 1).
        if (!lower_given && (dom.lo > lo || (dom.lo == lo && dom.lo_open))) {
            lo = dom.lo;
            lo_open = dom.lo_open;
        }
        if (!upper_given && (dom.hi < hi || (dom.hi == hi && dom.hi_open))) {
            hi = dom.hi;
            hi_open = dom.hi_open;
        }
    }
    // Uniform and lognormal priors are refused here, not cut: a uniform from -0.5 to 1 on model_sd
    // is an error, and a lognormal on ar1 needs an upper bound below 1.
    if (!interval_inside(dom, lo, lo_open, hi, hi_open)) {
        const std::string support = std::string(lo_open || std::isinf(lo) ? "(" : "[") + text_of(lo) + ", " +
                                    text_of(hi) + (hi_open || std::isinf(hi) ? ")" : "]");
        return fail("the " + dist + " prior of " + p->name + " covers " + support + ", outside the domain of " +
                    p->name + ": " + dom.words);
    }
    p->lower = lo;
    p->upper = hi;
    p->lower_open = lo_open;
    p->upper_open = hi_open;

    if (p->kind == prior_kind::uniform) {
        // The logarithm of the width: from 2 to 6 it is ln 4, which makes the density 0.25.
        p->log_norm = std::log(hi - lo);
    } else {
        const double m = mass(*p, lo, hi);
        // The logarithm and the division by the mass need a mass above 0, and prior_draw needs a
        // gap between its two probabilities. The negated test also refuses NaN.
        if (!(m > 1e-12))
            return fail("the " + dist + " prior of " + p->name + " puts no weight between " + text_of(lo) + " and " +
                        text_of(hi) + in_domain);
        p->log_norm = std::log(m);
    }
    return 0;
}

}  // namespace

// The same words parse_row accepts in the distribution column, so both places must change
// together.
const char* prior_kind_name(prior_kind k)
{
    switch (k) {
    case prior_kind::uniform: return "uniform";
    case prior_kind::normal: return "normal";
    case prior_kind::lognormal: return "lognormal";
    case prior_kind::fixed: return "fixed";
    }
    return "";
}

// The list is cleared first and filled row by row, so after an error it may hold the rows before
// the bad one; use it only when 0 is returned.
int priors_parse(const std::vector<csv_row>& rows, const std::string& name, std::vector<prior_spec>* priors)
{
    priors->clear();
    const std::vector<std::string> short_head = {"name", "distribution", "a", "b"};
    const std::vector<std::string> long_head = {"name", "distribution", "a", "b", "lower", "upper"};
    // Names and order of the header must match exactly, because parse_row finds its fields by
    // position.
    if (rows.empty() || (rows[0].fields != short_head && rows[0].fields != long_head)) {
        msg_printf("Error: %s must start with the header name,distribution,a,b (or name,distribution,a,b,lower,upper)\n",
                   name.c_str());
        return 1;
    }
    const std::size_t width = rows[0].fields.size();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const csv_row& row = rows[i];
        if (row.fields.size() != width) {
            msg_printf("Error in %s, line %d: %zu fields, the header has %zu\n", name.c_str(), row.line,
                       row.fields.size(), width);
            return 1;
        }
        prior_spec p;
        if (parse_row(row, width == 6, name, &p)) return 1;
        // Two names can mean the same EPC value, so those are compared by position as well as by
        // text. Other parameters count as the same only when spelled alike.
        for (const prior_spec& q : *priors) {
            const bool same = q.name == p.name ||
                              (q.role == prior_role::model && p.role == prior_role::model &&
                               q.param.kind == param_kind::epc && p.param.kind == param_kind::epc &&
                               q.param.epc_position == p.param.epc_position);
            if (same) {
                msg_printf("Error in %s, line %d: %s has a prior already (line %d)\n", name.c_str(), row.line,
                           p.name.c_str(), q.line);
                return 1;
            }
        }
        priors->push_back(p);
    }
    bool any = false;
    // Fixed rows leave the sampler nothing to move, so at least one row of another kind is
    // required.
    for (const prior_spec& p : *priors) any = any || p.kind != prior_kind::fixed;
    if (!any) {
        msg_printf("Error: %s gives no parameter to calibrate (every row is fixed or there is none)\n", name.c_str());
        return 1;
    }
    return 0;
}

// The path doubles as the name shown in the messages of priors_parse.
int priors_read(const std::string& path, std::vector<prior_spec>* priors)
{
    std::vector<csv_row> rows;
    if (csv_read(path, &rows)) return 1;
    return priors_parse(rows, path, priors);
}

double prior_log_density(const prior_spec& p, double x)
{
    // Applies the same open and closed ends that parse_row settled, so a value on an excluded
    // bound gets -inf.
    const bool in = (p.lower_open ? x > p.lower : x >= p.lower) && (p.upper_open ? x < p.upper : x <= p.upper);
    if (!in || std::isnan(x)) return -kInf;
    switch (p.kind) {
    case prior_kind::uniform:
        return -p.log_norm;
    case prior_kind::normal: {
        const double z = (x - p.a) / p.b;
        // Subtracting log_norm divides by the mass kept. A standard normal at 0 gives -0.919; cut
        // to values from 0 up, its mass is 0.5 and the result is -0.919 + 0.693 = -0.226.
        return -0.5 * z * z - std::log(p.b) - kLogSqrt2Pi - p.log_norm;
    }
    case prior_kind::lognormal: {
        const double z = (std::log(x) - p.a) / p.b;
        // The extra -log(x) comes from changing variable from ln x to x; without it this would be
        // the density of the logarithm.
        return -0.5 * z * z - std::log(x) - std::log(p.b) - kLogSqrt2Pi - p.log_norm;
    }
    case prior_kind::fixed:
        // A fixed value adds nothing to a sum of log densities.
        return 0;
    }
    return -kInf;
}

double prior_draw(const prior_spec& p, random_stream* r)
{
    // Taken before the switch, so a fixed prior uses up one number like the others and the later
    // draws do not depend on the kind.
    const double u = random_open_unit(r);
    double x = p.a;
    switch (p.kind) {
    case prior_kind::uniform:
        x = p.lower + u * (p.upper - p.lower);
        break;
    case prior_kind::normal:
    case prior_kind::lognormal: {
        const bool lognormal = p.kind == prior_kind::lognormal;
        // Puts a bound on the standard normal scale, with -inf for a lognormal bound at or below
        // 0, as in mass().
        auto t = [&](double v) {
            if (lognormal) return v > 0 ? (std::log(v) - p.a) / p.b : -kInf;
            return (v - p.a) / p.b;
        };
        // Maps u into the probabilities between the two bounds and inverts, so no draw is rejected
        // and repeated. A standard normal cut to values from 0 up has f0 = 0.5 and f1 = 1; u = 0.5
        // gives 0.75 and z = 0.674.
        const double f0 = normal_cdf(t(p.lower)), f1 = normal_cdf(t(p.upper));
        const double z = normal_quantile(f0 + u * (f1 - f0));
        x = lognormal ? std::exp(p.a + p.b * z) : p.a + p.b * z;
        break;
    }
    case prior_kind::fixed:
        return p.a;
    }
    // Rounding at the ends stays inside the support.
    if (x < p.lower || (p.lower_open && x <= p.lower)) x = std::nextafter(p.lower, kInf);
    // A draw that lands past an end, or on an excluded one, moves to the neighbouring double
    // inside it, so that prior_log_density does not return -inf for it.
    if (x > p.upper || (p.upper_open && x >= p.upper)) x = std::nextafter(p.upper, -kInf);
    return x;
}

double prior_spread(const prior_spec& p)
{
    const double width = p.upper - p.lower;
    double s = 0;
    switch (p.kind) {
    case prior_kind::uniform:
        // The standard deviation of a uniform distribution: a width of 6 gives 1.73.
        return width / std::sqrt(12.0);
    case prior_kind::normal:
        s = p.b;
        break;
    case prior_kind::lognormal:
        // The standard deviation of the untruncated lognormal, 2.16 for a = 0 and b = 1. expm1
        // keeps the digits of exp(b^2) - 1 when b is small.
        s = std::sqrt(std::expm1(p.b * p.b)) * std::exp(p.a + 0.5 * p.b * p.b);
        break;
    case prior_kind::fixed:
        return 0;
    }
    // Truncation can leave far less room than b suggests, so the spread is capped at that of a
    // uniform over the support: a normal with b = 10 on [0, 1] gives 0.289. An infinite support
    // has no cap.
    if (std::isfinite(width)) s = std::min(s, width / std::sqrt(12.0));
    return s;
}
