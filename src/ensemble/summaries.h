// The daily outputs an ensemble's members summarise (by code or name, from
// the output code table) and the summaries of their values as they arrive.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "run/output_code_table.h"

// How a daily output is summarised over the collected run: the mean of its
// daily values, the annual sum or the annual maximum (each averaged over the
// years).
enum class reduction { mean, sum, max };

struct output_spec {
    std::string label;  // column name in the results: "623:mean", "evapotransp:sum"
    int code;           // output code
    reduction red;
};

const char* reduction_name(reduction r);
int reduction_parse(const std::string& text, reduction* r);

// An output by code ("623"), by the code table's name ("daily_gpp") or by
// its record.variable ("summary.daily_gpp", "epv.vwc[0]").
int output_code_resolve(const std::vector<code_info>& table, const std::string& name, int* code);

// Parses a list such as "623,34:sum,proj_lai:max".
int outputs_parse(const std::string& list, std::vector<output_spec>* outputs);

// Summaries of daily values as they arrive (single precision, as the daily
// binary file holds them), in day order: a year starts on day 0.
struct series_reducer {
    std::size_t n = 0;
    long days = 0;
    int years = 0;
    std::vector<double> total;     // sum of all days
    std::vector<double> year_sum;  // sum of the current year
    std::vector<float> year_max;   // maximum of the current year
    std::vector<double> sum_of_year_sums;
    std::vector<double> sum_of_year_maxima;
};
void reducer_start(series_reducer* r, std::size_t n);
void reducer_day(series_reducer* r, int yday, const float* values);
// Summary of value i by reduction; NaN when no whole year or day was seen.
double reducer_result(const series_reducer& r, std::size_t i, reduction red);
