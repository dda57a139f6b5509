// The outputs an ensemble summarises and their reductions: the mean of the
// daily values over the collected run, the annual sum and the annual
// maximum, each averaged over the years. Values arrive as the daily binary
// file holds them (single precision) and are summed in double precision in
// day order, so that the same file gives the same summary.
#include <cmath>
#include <cstdlib>

#include "ensemble/summaries.h"
#include "base/message.h"
#include "base/text_io.h"
#include "run/output_code_table.h"

// Turns a text list of outputs into code and reduction pairs, and folds daily values into the
// summaries those pairs ask for. Parsing loads the code table once, then resolves the items one
// after another and stops at the first bad one. On the numeric side a series_reducer carries all
// the state: reducer_start sizes it, reducer_day must then be called once per day in day order,
// and reducer_result can be read at any point without changing it.
const char* reduction_name(reduction r)
{
    switch (r) {
    case reduction::mean: return "mean";
    case reduction::sum: return "sum";
    case reduction::max: return "max";
    }
    return "mean";
}

// The match is exact and case-sensitive; on failure *r keeps its old value.
int reduction_parse(const std::string& text, reduction* r)
{
    if (text == "mean") *r = reduction::mean;
    else if (text == "sum") *r = reduction::sum;
    else if (text == "max") *r = reduction::max;
    else {
        msg_printf("Error: %s is no reduction (mean, sum or max)\n", text.c_str());
        return 1;
    }
    return 0;
}

int output_code_resolve(const std::vector<code_info>& table, const std::string& name, int* code)
{
    // One to four digits are taken as a code, which also keeps atoi far from overflow; anything
    // else, a longer number included, goes to the name lookup.
    if (!name.empty() && name.size() <= 4 && name.find_first_not_of("0123456789") == std::string::npos) {
        if (name.size() > 1 && name[0] == '0') {
            msg_printf("Error: output code %s has a leading zero, which could be meant as octal; write it without\n",
                       name.c_str());
            return 1;
        }
        const int c = std::atoi(name.c_str());
        if (find_code(table, c) == nullptr) {
            msg_printf("Error: output code %s names no variable\n", name.c_str());
            return 1;
        }
        *code = c;
        return 0;
    }
    if (const code_info* c = find_code_name(table, name)) {
        *code = c->code;
        return 0;
    }
    msg_printf("Error: %s is no output code or name (docs/output-codes.md)\n", name.c_str());
    return 1;
}

// The list is cleared first, so after a failure it holds just the items accepted before the bad
// one.
int outputs_parse(const std::string& list, std::vector<output_spec>* outputs)
{
    outputs->clear();
    std::vector<code_info> table;
    if (output_code_table(&table)) return 1;
    for (const std::string& piece : split_list(list)) {
        const std::string item(trim(piece));
        if (item.empty()) {
            msg_printf("Error: an empty output in the list \"%s\"\n", list.c_str());
            return 1;
        }
        output_spec o{};
        o.red = reduction::mean;
        std::string name = item;
        // The last colon splits off the reduction: "34:sum" gives name "34" and sum, while "34"
        // alone keeps the mean set above.
        const std::size_t colon = item.rfind(':');
        if (colon != std::string::npos) {
            name = item.substr(0, colon);
            if (reduction_parse(item.substr(colon + 1), &o.red)) return 1;
        }
        if (output_code_resolve(table, name, &o.code)) return 1;
        o.label = name + ":" + reduction_name(o.red);
        // Duplicates are compared by resolved code, not by label, so a code and its name with the
        // same reduction clash, while "34:sum,34:max" passes.
        for (const output_spec& p : *outputs) {
            if (p.code == o.code && p.red == o.red) {
                msg_printf("Error: output %s is asked for twice\n", item.c_str());
                return 1;
            }
        }
        outputs->push_back(o);
    }
    return 0;
}

void reducer_start(series_reducer* r, std::size_t n)
{
    *r = series_reducer{};
    r->n = n;
    r->total.assign(n, 0.0);
    r->year_sum.assign(n, 0.0);
    r->year_max.assign(n, 0.0f);
    r->sum_of_year_sums.assign(n, 0.0);
    r->sum_of_year_maxima.assign(n, 0.0);
}

void reducer_day(series_reducer* r, int yday, const float* values)
{
    // Day 0 restarts the yearly figures but not the run total. The maximum is seeded with the
    // day's own values because a zero would win over an all-negative year: -3 then -1 must give
    // -1.
    if (yday == 0) {
        r->year_sum.assign(r->n, 0.0);
        for (std::size_t i = 0; i < r->n; ++i) r->year_max[i] = values[i];
    }
    for (std::size_t i = 0; i < r->n; ++i) {
        r->total[i] += values[i];
        r->year_sum[i] += values[i];
        if (values[i] > r->year_max[i]) r->year_max[i] = values[i];
    }
    ++r->days;
    // The year counts once its last day is in.
    if (yday == 364) {
        // Yearly figures enter the averages here alone. After 400 days from day 0, days is 400 and
        // years is 1, so the last 35 days count in the mean but not in the annual sum or maximum.
        ++r->years;
        for (std::size_t i = 0; i < r->n; ++i) {
            r->sum_of_year_sums[i] += r->year_sum[i];
            r->sum_of_year_maxima[i] += r->year_max[i];
        }
    }
}

// The mean divides by days, the other two by completed years; NaN stands in when that divisor is
// zero.
double reducer_result(const series_reducer& r, std::size_t i, reduction red)
{
    switch (red) {
    case reduction::mean: return r.days > 0 ? r.total[i] / static_cast<double>(r.days) : std::nan("");
    case reduction::sum: return r.years > 0 ? r.sum_of_year_sums[i] / r.years : std::nan("");
    case reduction::max: return r.years > 0 ? r.sum_of_year_maxima[i] / r.years : std::nan("");
    }
    return std::nan("");
}
