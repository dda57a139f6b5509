// Ensembles of one case run in-process: the base case is read once, each
// member overrides EPC and INI values, runs the drivers without writing any
// file and keeps summaries of chosen daily outputs. Sampling designs,
// sensitivity indices and calibration scores work on the members' results.
//
// Like the model, every function returns 0 on success and prints its own
// message (through msg_printf) before returning non-zero. What the members
// share (the base case, the plan, the observations) is read-only while they
// run, so members can run in any number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/temp_file.h"
#include "base/text_io.h"
#include "inputs/inputs.h"
#include "run/output_code_table.h"
#include "run/entry.h"

// ---------------------------------------------------------------- parameters

enum class param_kind { epc, ini };

// A parameter the members change, as named in a header: an EPC value by
// its name ("gl_smax") or position ("EPC:52"), or an INI value as
// SECTION:LINE or SECTION:LINE:TOKEN. LINE counts the value lines of the
// section from 1, the line after the keyword line being 1 (blank lines do
// not count); TOKEN counts the values of that line from 1 (the first token
// and the numbers right after it; the rest of the line is its comment).
struct param_spec {
    std::string label;     // as written
    param_kind kind = param_kind::epc;
    int epc_position = 0;  // EPC value, from 1
    bool integer = false;  // the EPC value is an integer
    std::string section;   // INI section keyword
    int line = 0;          // value line of the section, from 1
    int token = 0;         // value of that line, from 1; 0: the text's values replace the first ones
};

int param_parse(const std::string& label, param_spec* p);

// The values one member gives its parameters.
struct ini_override {
    const param_spec* param;
    std::string value;  // one or more values separated by blanks
};
struct member_overrides {
    std::vector<epc_value_override> epc;
    std::vector<ini_override> ini;
};

// Replaces an INI value in the text of an INI file; the message names the
// file, the section and the line when the section or line does not exist.
int ini_override_apply(const std::string& ini_name, const ini_override& o, std::string* text);

// Start and end offsets of line `line` (from 1) of a section's value lines.
int ini_value_line(const std::string& text, const std::string& section, int line, std::size_t* begin,
                   std::size_t* end);

// The first value of a section's value line; empty when there is none.
std::string ini_first_value(const std::string& text, const std::string& section, int line);

// The members of an ensemble: the parameters, then one row of values per
// member, as text (written to the results as given) and as numbers (NaN
// for an INI value that is no number).
struct member_table {
    std::vector<param_spec> params;
    std::vector<std::vector<std::string>> text;
    std::vector<std::vector<double>> value;
};

// Reads MEMBERS.csv: a header of parameter names, one row per member. An
// EPC value must be a number (a whole number for an integer value).
int member_table_read(const std::string& path, member_table* t);
int member_table_parse(const std::vector<csv_row>& rows, const std::string& name, member_table* t);

// The overrides of member m (from 0).
void member_overrides_make(const member_table& t, std::size_t m, member_overrides* o);

// ---------------------------------------------------------------- outputs and summaries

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

// ---------------------------------------------------------------- base case and members

// One INI file of the base case, read once.
struct ensemble_case {
    std::string ini_name;
    std::string ini_text;
    std::string epc_name;  // the EPC file the INI file names
    std::string epc_text;
    std::unique_ptr<entry_records> records;  // the base case's inputs (weather shared with the members)
};

// The base case: the INI file of the run whose daily outputs are collected
// and, optionally, a spinup INI file run first, whose end state starts it
// (handed over in memory in place of the restart file).
struct ensemble_base {
    ensemble_case run;
    ensemble_case spinup;
    bool has_spinup = false;
};

int ensemble_base_read(const std::string& ini, const std::string& spinup_ini, ensemble_base* base);

// What every member collects: the summaries, and the codes whose daily
// series are kept.
struct member_plan {
    std::vector<output_spec> outputs;  // summaries, in order
    std::vector<int> series_codes;     // codes whose daily series are kept (calibration)
};

// One member's outcome.
struct member_outcome {
    int status = -1;            // 0 success, 1 failure, -1 not run
    std::string messages;       // every message of the member
    std::vector<double> summaries;
    std::vector<std::vector<float>> series;  // per series code, one value a day
    int first_year = 0;         // calendar year of the first collected day
    int spinup_years = 0;       // years of the member's spinup
    double read_seconds = 0;    // reading the inputs with the overrides
    double run_seconds = 0;     // the drivers
    std::vector<double> scores; // calibration terms (see calibration)
};

// Runs one member: reads the case from memory with the overrides, runs the
// spinup (when the base has one) and the run, and summarises the collected
// days. Never writes a file; the member's messages are captured.
int member_run(const ensemble_base& base, const member_overrides& o, const member_plan& plan, member_outcome* out);

// The first line of a member's messages that is not an information line.
std::string first_message_line(const std::string& messages);

// Writes the files of one member for the program: its INI files (and EPC
// files when EPC values change) in `dir`, named `tag` + "_" + the base's
// file names, with the output prefix and the restart file moved into `dir`
// (the spinup writes the restart file the run reads). With `codes`
// non-empty the run writes exactly these codes to its daily file. Other
// names in the files keep their meaning from the current folder; `inis`
// gets the INI files in the order to run them.
int member_write_files(const ensemble_base& base, const member_overrides& o, const std::string& dir,
                       const std::string& tag, const std::vector<int>& codes, std::vector<std::string>* inis);

// ---------------------------------------------------------------- sampling

// A parameter's range: uniform in [min, max], uniform in the logarithm, or
// whole numbers (integer EPC values always).
struct param_range {
    param_spec param;
    double min = 0;
    double max = 0;
    bool log = false;
};

// Reads the ranges: header parameter,min,max[,scale] with scale linear, log
// (uniform in the logarithm) or integer (whole numbers min ... max).
int ranges_read(const std::string& path, std::vector<param_range>* ranges);
int ranges_parse(const std::vector<csv_row>& rows, const std::string& name, std::vector<param_range>* ranges);

enum class sample_method { lhs, sobol };

// A sampled design: its members, and for the Sobol' design the layout of a
// Saltelli design (matrices A, B and the k matrices AB_i, N rows each).
struct sample_design {
    sample_method method = sample_method::lhs;
    std::size_t base_rows = 0;  // N of the Saltelli design
    member_table members;
};

// A small counter-free generator of 64-bit words (SplitMix64 seeding
// xoshiro256**), identical on every platform.
struct random_stream {
    std::uint64_t s[4];
};
void random_seed(random_stream* r, std::uint64_t seed);
std::uint64_t random_next(random_stream* r);
double random_unit(random_stream* r);  // uniform in [0, 1), 53 bits
std::uint64_t random_below(random_stream* r, std::uint64_t n);  // uniform in [0, n)

// Latin hypercube: n points in [0,1)^k, one in each of the n strata of
// every coordinate.
void latin_hypercube(std::size_t n, std::size_t k, std::uint64_t seed, std::vector<std::vector<double>>* u);

// The Sobol' sequence (Joe and Kuo direction numbers) in up to
// sobol_max_dimensions() dimensions: point i (from 0) in [0,1)^dims.
int sobol_max_dimensions();
int sobol_point(std::uint64_t i, int dims, double* x);

// The members of a design: `n` points of a Latin hypercube, or a Saltelli
// design of N = n base rows from the Sobol' sequence in 2k dimensions
// (N (k + 2) members). Integer EPC values take whole numbers.
int sample_make(const std::vector<param_range>& ranges, sample_method method, std::size_t n, std::uint64_t seed,
                sample_design* design);

// Scales a unit coordinate into a range.
double range_value(const param_range& r, double u);

// ---------------------------------------------------------------- sensitivity

// Spearman's rank correlation (ties share their mean rank); NaN when a
// series is constant or shorter than 3.
double spearman(const std::vector<double>& x, const std::vector<double>& y);

// First-order and total Sobol' indices of a Saltelli design from its
// outputs y (member order of sample_make; NaN marks a failed member, whose
// base row is left out of every index). Saltelli et al. (2010) estimators;
// with resamples > 0 also the half-widths of their 95 % bootstrap
// intervals (base rows drawn with replacement, a fixed seed).
struct sobol_indices {
    std::vector<double> first;       // S1 per parameter
    std::vector<double> total;       // ST per parameter
    std::vector<double> first_conf;  // 1.96 x bootstrap standard deviation of S1
    std::vector<double> total_conf;
    std::size_t rows_used = 0;
};
int sobol_estimate(const std::vector<double>& y, std::size_t base_rows, std::size_t k, sobol_indices* s,
                   std::size_t resamples = 0);

// The sensitivity table: one row per output and parameter.
int sensitivity_text(const sample_design* design, const member_table& members, const std::vector<output_spec>& outputs,
                     const std::vector<member_outcome>& outcomes, std::string* text);

// ---------------------------------------------------------------- calibration

// An annual target: a summary of the run with its observed value and
// uncertainty (one standard deviation).
struct calib_target {
    output_spec output;
    double value = 0;
    double sigma = 0;
};

// A daily observation series compared day by day with a model code.
struct calib_series {
    std::string column;  // GPP, NEE or ET
    int code = 0;        // model output code
    double factor = 1;   // model value x factor = observation units
    std::vector<int> year, yday;  // yday 0-364
    std::vector<double> value, sigma;
};

struct calibration {
    std::vector<calib_target> targets;
    std::vector<calib_series> series;
    std::size_t target_offset = 0;  // position of the targets' summaries in the plan
    std::size_t series_offset = 0;  // position of the series' codes in the plan
};

// Annual targets: header output,reduction,value,sigma (the output by code
// or name); an empty sigma takes rel_error x |value|.
int targets_read(const std::string& path, double rel_error, std::vector<calib_target>* targets);

// Daily observations in the layout year,yday,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc
// (yday from 1, as the met file), of the columns named; days with a quality
// share below min_qc or no value are left out; an empty uncertainty takes
// rel_error x the larger of |value| and the mean |value| of the column.
int observations_read(const std::string& path, const std::vector<std::string>& columns, double rel_error,
                      double min_qc, std::vector<calib_series>* series);

// Adds what the calibration needs to a plan.
void calibration_plan(calibration* c, member_plan* plan);

// Scores of one member: per target and series its chi-square term and
// number of values, then the total chi-square and the Gaussian
// log-likelihood. Fills out->scores; the series are released after.
void calibration_score(const calibration& c, member_outcome* out);

// Names of the score columns.
std::vector<std::string> calibration_columns(const calibration& c);

// The calibration report: the best members by chi-square and the
// likelihood-weighted means of the parameters.
int calibration_report(const calibration& c, const member_table& members, const std::vector<member_outcome>& outcomes,
                       std::size_t best, std::string* csv, std::string* summary);

// ---------------------------------------------------------------- running and results

struct ensemble_options {
    int threads = 1;
    const calibration* calib = nullptr;  // scores each member when set
    // Called from the calling thread now and then while members run.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

// Runs every member of the table in a pool of threads; outcome m is that
// of member m whatever the number of threads. A failed member never stops
// the others.
int ensemble_run(const ensemble_base& base, const member_table& members, const member_plan& plan,
                 const ensemble_options& options, std::vector<member_outcome>* outcomes);

// Runs member m of the table and scores it: the work of one member, the same
// in a thread and on an MPI rank.
void ensemble_member(const ensemble_base& base, const member_table& members, const member_plan& plan,
                     const calibration* calib, std::size_t m, member_outcome* out);

// The results table: member, the parameters, status, message, the
// summaries and the calibration scores, one row per member in member order.
std::string results_text(const member_table& members, const std::vector<output_spec>& outputs,
                         const calibration* calib, const std::vector<member_outcome>& outcomes);

// Every member's messages, in member order.
std::string messages_text(const std::vector<member_outcome>& outcomes);

// An outcome as bytes and back (members sent between MPI ranks).
std::string outcome_pack(const member_outcome& o);
int outcome_unpack(const std::string& bytes, member_outcome* o);

// Progress line: members done, rate, time left.
std::string progress_line(std::size_t done, std::size_t total, double seconds);

// ---------------------------------------------------------------- a whole job

// What the command asks for.
struct ensemble_job {
    std::string ini;           // base case
    std::string spinup_ini;    // optional spinup case run first
    std::string members_file;  // MEMBERS.csv, or
    std::string sample_file;   // parameter ranges to sample
    sample_method method = sample_method::lhs;
    std::size_t n = 0;         // points (Latin hypercube) or base rows (Sobol')
    std::uint64_t seed = 1;
    std::string outputs;       // "623,34:sum,509:max"
    std::string out;           // RESULTS.csv
    std::string sensitivity;   // sensitivity table, or empty
    std::string targets;       // annual targets, or empty
    std::string observations;  // daily observations, or empty
    std::vector<std::string> obs_columns;  // empty: every one of GPP, NEE, ET the file gives
    double rel_error = 0;      // relative error where no uncertainty is given
    double min_qc = 0;         // least quality share of a daily observation
    std::size_t best = 10;     // best members reported
    std::string calibration_out;  // best members table, or empty
    std::string messages_out;     // every member's messages, or empty
};

// Everything the members need, made from the job on every rank alike.
struct ensemble_prepared {
    ensemble_base base;
    member_table members;
    sample_design design;  // method and base rows of a sampled design (its members are in `members`)
    bool sampled = false;
    std::vector<output_spec> outputs;  // the summaries asked for
    member_plan plan;                  // those, then what the calibration needs
    calibration calib;
    bool calibrating = false;
};

int ensemble_job_prepare(const ensemble_job& job, ensemble_prepared* p);

// Writes the results, the sensitivity table, the calibration table and the
// members' messages; `report` gets the text for standard output.
int ensemble_job_finish(const ensemble_job& job, const ensemble_prepared& p, const std::vector<member_outcome>& outcomes,
                        std::string* report);
