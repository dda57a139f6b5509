// Scores of a run against flux-tower observations: the daily observations
// paired with the model's daily outputs, aggregated to months and years,
// the statistics of each scale (bias, RMSE, normalised mean error, SD ratio,
// correlation), the ILAMB scores (Collier et al. 2018) and the empirical
// benchmarks of PLUMBER (Best et al. 2015): linear regressions of the flux
// on the day's weather. docs/scoring.md gives every formula.
//
// Like the model, every function returns 0 on success and prints its own
// message (through msg_printf) before returning non-zero.
#pragma once

#include <cmath>
#include <string>
#include <vector>

// ---------------------------------------------------------------- scored variables

// A tower variable and its model counterpart: the sum of the daily values of
// `codes` times `factor` is in the tower's unit.
struct score_variable {
    const char* name;         // column of the observation file: GPP, NEE, ET, RECO
    const char* unit;         // unit of the observation file (a daily rate)
    int codes[3];             // model output codes summed, 0 after the last
    double factor;            // model unit -> the observation file's unit
    const char* description;  // for documents and messages
};

// Every variable with a model counterpart, in the order scores are written.
const std::vector<score_variable>& score_variables();
// The variable of a column name, or null.
const score_variable* find_score_variable(const std::string& name);

// ---------------------------------------------------------------- observation file

// The daily observations of one variable: one value per day of the file
// (NaN where the file gives none) and its quality share (NaN without a
// `<name>_qc` column or value).
struct obs_column {
    const score_variable* var = nullptr;
    std::vector<double> value;
    std::vector<double> qc;
};

// An observation file (year, a 1-based day of the year as `doy` or `yday`,
// then columns by name, as pointvesk-met writes it): the days in file order
// and the columns that have a model counterpart.
struct obs_table {
    std::string path;
    std::vector<int> year;
    std::vector<int> doy;  // 1-365, the met file's 365-day calendar
    std::vector<obs_column> columns;
};

// A whole field as a number in plain decimal or exponent notation, the
// integer part without leading zeros ("0.5", "-12", "1.5e-3"; not "007",
// "0x1A", ".5", "inf", " 1"); an integer also without fraction or exponent.
bool plain_number(const std::string& s, double* x);
bool plain_integer(const std::string& s, int* v);

// Reads it; refuses duplicated column names, rows whose field count differs
// from the header's, numbers written in any form but plain decimal or
// exponent notation (no hexadecimal, no leading zeros), days outside 1-365
// and days given twice, naming the file, the line and the value.
int obs_table_read(const std::string& path, obs_table* t);

// ---------------------------------------------------------------- model series and weather

// Daily model values of output codes, day i of the run being year
// first_year + i / 365, day of the year i % 365 + 1.
struct model_series {
    int first_year = 0;
    long days = 0;
    std::vector<int> codes;
    std::vector<std::vector<float>> values;  // per code, one value a day
};

// The daily weather of the empirical benchmarks, by calendar day.
struct weather_days {
    std::vector<int> year, doy;
    std::vector<double> sw;   // daily mean shortwave radiation [W m-2]: swavgfd x dayl / 86400
    std::vector<double> ta;   // daily mean air temperature [degC]: (tmax + tmin) / 2
    std::vector<double> vpd;  // daylight mean vapour pressure deficit [Pa]
};

// A finished normal run's daily outputs (through the exporter's run locator
// and binary reader: the INI file read in read-only mode, the log's status
// checked) and the weather of its met file. `weather` is left empty, with a
// note in *note, when the met file cannot be read as pointvesk-met writes
// it (the benchmarks are then not computed).
int run_series_read(const std::string& ini, model_series* model, weather_days* weather, std::string* note);

// ---------------------------------------------------------------- pairing

// One variable on the days of the observation file that lie in the run:
// the model's value every such day, the observation only where it is given
// and passes the quality filter (NaN otherwise), and the day's weather.
struct paired_variable {
    const score_variable* var = nullptr;
    std::vector<int> year, doy;
    std::vector<double> obs;    // NaN: not compared
    std::vector<double> model;  // in the observation file's unit
    std::vector<double> sw, ta, vpd;  // NaN when the weather file has no such day
};

// Pairs every column of the table that the run has codes for. Days whose
// quality share is below min_qc are not compared (with min_qc > 0, neither
// are days without a quality share). Fails, naming both, when no observed
// day lies in the run; *notes gets a line for each column left out.
int pair_observations(const obs_table& obs, const model_series& model, const weather_days& weather, double min_qc,
                      std::vector<paired_variable>* pairs, std::string* notes);

// ---------------------------------------------------------------- aggregation and statistics

enum class score_scale { daily, monthly, annual };
const char* scale_name(score_scale s);
constexpr score_scale SCORE_SCALES[] = {score_scale::daily, score_scale::monthly, score_scale::annual};

// Means of compared days: daily values as they are; monthly and annual
// values the mean over the compared days of a month (year), kept when at
// least half the days of the month (year) are compared. `series` are
// aggregated over the days where obs is not NaN; keys get year * 100 +
// month (monthly) or the year (annual) or year * 1000 + doy (daily).
struct aggregated {
    std::vector<long> key;
    std::vector<int> month;  // 1-12 for monthly values, 0 otherwise
    std::vector<std::vector<double>> series;  // [0] observed, [1] model, then any others
};
void aggregate(const std::vector<int>& year, const std::vector<int>& doy, const std::vector<double>& obs,
               const std::vector<const std::vector<double>*>& others, score_scale scale, aggregated* out);

// Month (1-12) of a day of the 365-day year (1-365).
int month_of_doy(int doy);

// Statistics of a model series against observations of equal length.
struct score_stats {
    long n = 0;
    double obs_mean = NAN, model_mean = NAN;
    double bias = NAN;      // model - observed mean
    double rmse = NAN;
    double nme = NAN;       // sum |m - o| / sum |o - mean(o)|
    double sd_ratio = NAN;  // sd(m) / sd(o)
    double r = NAN;         // Pearson correlation
    double score_bias = NAN, score_rmse = NAN;  // ILAMB, 0-1
};
void score_statistics(const std::vector<double>& obs, const std::vector<double>& model, score_stats* s);

// Normalised mean error alone (NaN for fewer than two values or constant
// observations).
double nme_of(const std::vector<double>& obs, const std::vector<double>& model);

// ILAMB's seasonal-cycle phase and interannual-variability scores from
// monthly values: NaN where they are undefined (a month of the year
// missing from the cycle; no variability of the observations about it).
void seasonal_scores(const std::vector<int>& month, const std::vector<double>& obs, const std::vector<double>& model,
                     double* score_phase, double* score_iav);

// The ILAMB overall score: (bias + 2 RMSE + phase + IAV) / 5 over the
// scores that are defined (their weights only); NaN when none is.
double overall_score(double bias, double rmse, double phase, double iav);

// ---------------------------------------------------------------- empirical benchmarks

enum class benchmark_kind { lin1, lin3 };  // flux ~ SW; flux ~ SW + TA + VPD

// Ordinary least squares of a flux on the weather: coef[0] intercept, then
// one coefficient per regressor. Fails (no message) when there are too few
// days or the regressors are collinear.
struct linear_fit {
    benchmark_kind kind = benchmark_kind::lin1;
    double coef[4] = {NAN, NAN, NAN, NAN};
};
// Fits on the compared days of every series given (pooled).
int benchmark_fit(benchmark_kind kind, const std::vector<const paired_variable*>& training, linear_fit* fit);
// The fitted flux on every day of p (NaN where a regressor is missing).
void benchmark_predict(const linear_fit& fit, const paired_variable& p, std::vector<double>* out);

// ---------------------------------------------------------------- scores

struct score_row {
    std::string variable;
    std::string unit;
    score_scale scale = score_scale::daily;
    score_stats stats;
    double score_phase = NAN, score_iav = NAN, score = NAN;
    double nme_1lin = NAN, nme_3lin = NAN;
};

// The rows of one variable at the three scales. bench1 and bench3 are the
// benchmark fluxes on every day of p, or null when there are none.
void score_variable_rows(const paired_variable& p, const std::vector<double>* bench1, const std::vector<double>* bench3,
                         std::vector<score_row>* rows);

// Rows of every pair with benchmarks fitted on the pairs themselves (in
// sample, as pointvesk-score reports them).
void score_in_sample(const std::vector<paired_variable>& pairs, std::vector<score_row>* rows);

// A number for a table: shortest round-trip text, empty for NaN.
std::string score_number(double x);

// The score table of pointvesk-score.
std::string score_table_text(const std::vector<score_row>& rows);

// The daily comparison file: year,doy,SW_IN,TA,VPD, then <V>_obs,<V>_model
// per variable (empty where not compared), numbers that read back exactly.
std::string pairs_text(const std::vector<paired_variable>& pairs);
int pairs_read(const std::string& path, std::vector<paired_variable>* pairs);

// ---------------------------------------------------------------- the whole scoring of a run

struct score_job {
    std::string ini;           // the finished run
    std::string observations;  // the observation file
    std::string out;           // score table
    std::string pairs_out;     // daily comparison file, or empty
    std::string plot;          // PNG report, or empty
    double min_qc = 0;
    std::string python = "/usr/bin/python3";
    std::string python_path;   // folder of the pointvesk Python package, or empty
};

// Reads the run and the observations, scores them and writes the files;
// *report gets a summary for standard output.
int score_job_run(const score_job& job, std::string* report);

// Runs the Python plotting helper `module` (of the pointvesk package) with
// the given arguments; fails with its messages when it fails.
int python_helper(const std::string& python, const std::string& python_path, const std::string& module,
                  const std::vector<std::string>& args);
