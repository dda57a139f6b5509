// pointvesk-calibrate as a user runs it: a synthetic twin (observations
// made by the model with known constants plus noise) whose 90 % intervals
// hold the truth; the same samples from one thread, several threads and
// four MPI ranks; bad requests refused before any run; refused proposals
// reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "calibrate/normal_dist.h"
#include "base/text_io.h"
#include "run/entry.h"
#include "run/spinup_accelerated.h"
#include "test_util.h"
#include "whole_run/run_case.h"

namespace fs = std::filesystem;
using pvtest::RunCase;

namespace {

// Each test prepares a folder with a model case, priors and observations, runs the calibration
// program there through the shell, and judges it by exit status, printed text and the CSV files it
// leaves. Twin supplies the usual folder: its constructor runs the model once and derives noisy
// observations from that run, so the true constants are known. The tests then compare intervals
// with the truth, outputs of different parallel runs with each other, or error messages with the
// expected wording. Twin's command line uses relative file names, so it has to be run inside the
// Twin's folder.
const std::string kBin = std::string("'") + PV_CALIBRATE_BINARY + "'";
// The assignments in front reach mpirun itself, and -x passes ASAN_OPTIONS on to the ranks.
// --oversubscribe lets four ranks start on a machine with fewer slots. The trailing blank is
// needed because the program's command is appended directly.
const std::string kMpirun = "OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 ASAN_OPTIONS=detect_leaks=0 "
                            "mpirun -np 4 --oversubscribe -x ASAN_OPTIONS ";

// The deciduous forest on its two weather years from an established stand,
// the truth at the EPC file's own values (gl_smax 0.006, avg_proj_sla 24).
// Its daily GPP and ET, run by the program, plus Gaussian noise of the
// stated uncertainty are the observations.
class Twin {
public:
    // The constructor uses EXPECT, as GoogleTest's ASSERT macros return from the function and
    // cannot be used in a constructor. A failed model run is therefore recorded, but construction
    // goes on.
    Twin() : c_("deciduous_forest", "normal")
    {
        c_.set("1: start from the restart file below", "0");
        for (const auto& [comment, value] :
             std::vector<std::pair<std::string, std::string>>{{"first-year maximum leaf carbon", "0.2"},
                                                              {"first-year maximum stem carbon", "4.0"},
                                                              {"coarse woody debris carbon", "0.5"},
                                                              {"lignin litter carbon", "0.1"},
                                                              {"slow soil organic matter carbon", "2.0"},
                                                              {"recalcitrant soil organic matter carbon", "6.0"},
                                                              {"mineral nitrogen of the root zone", "0.004"}})
            c_.set(comment, value);
        // The order of the codes fixes the layout of the daily file: for day d, GPP stands at
        // index 2*d and ET at 2*d + 1. Everything below that reads truth_ relies on it.
        c_.set_codes("DAILY_OUTPUT", {623, 34});
        EXPECT_EQ(c_.run(), 0);
        truth_ = pvtest::read_floats(c_.path(c_.prefix() + ".dayout"));
        EXPECT_EQ(truth_.size(), 2u * 730);

        random_stream r;
        // A fixed seed gives every Twin the same noise, so the statistical checks do not vary from
        // one run to the next.
        random_seed(&r, 2024);
        std::ostringstream obs;
        obs << "year,yday,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc,GPP_unc,NEE_unc,ET_unc\n";
        for (int d = 0; d < 730; ++d) {
            const double gpp = truth_[2 * d] * 1000.0, et = truth_[2 * d + 1];
            // The uncertainty grows with the flux from a floor that keeps it positive on days
            // without any: a GPP of 10 gives 1 + 0.2*10 = 3, and a GPP of 0 gives 1.
            const double sg = 1.0 + 0.2 * gpp, se = 0.5 + 0.2 * et;
            // Years are written as 365 days each: d = 364 is day 365 of 2000 and d = 365 is day 1
            // of 2001. The NEE columns stay empty. Two normal numbers are drawn a day, first for
            // GPP and then for ET; changing that order changes all the observations.
            obs << 2000 + d / 365 << "," << d % 365 + 1 << "," << format_number(gpp + sg * random_normal(&r))
                << ",1,,," << format_number(et + se * random_normal(&r)) << ",1," << format_number(sg) << ",,"
                << format_number(se) << "\n";
        }
        pvtest::write_text(c_.path("obs.csv"), obs.str());
        // Both priors contain the true value well inside their bounds: 0.006 lies in 0.002 to
        // 0.012, and 24 lies in 12 to 40.
        pvtest::write_text(c_.path("priors.csv"),
                           "name,distribution,a,b\ngl_smax,uniform,0.002,0.012\navg_proj_sla,uniform,12,40\n");
    }
    RunCase& run_case() { return c_; }
    const fs::path& folder() const { return c_.folder(); }
    std::string path(const std::string& n) const { return c_.path(n); }
    // Model GPP (gC) and ET of day d.
    double gpp(int d) const { return truth_[static_cast<std::size_t>(2 * d)] * 1000.0; }
    double et(int d) const { return truth_[static_cast<std::size_t>(2 * d + 1)]; }
    // The caller's options come last. The observed series are limited to GPP and ET, which is why
    // the empty NEE columns do no harm and why a prior on the error of NEE is refused in a later
    // test.
    std::string command(const std::string& more) const
    {
        return kBin + " " + c_.ini() + " --priors priors.csv --observations obs.csv --obs-columns GPP,ET " + more;
    }

private:
    RunCase c_;
    std::vector<float> truth_;
};

// Splits at every comma and knows no quotes, which is enough for the rows read here. getline gives
// no piece after a final comma, so "a,b," needs the extra empty field to count as three. An empty
// line gives no fields.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string x; std::getline(in, x, ',');) f.push_back(x);
    if (!line.empty() && line.back() == ',') f.push_back("");
    return f;
}

TEST(CalibrateProgram, SyntheticTwinIntervalsHoldTheTruth)
{
    Twin t;
    pvtest::ShellResult r = pvtest::shell(
        t.folder(), t.command("--out post.csv --summary summary.csv --band band.csv --band-draws 40 --chains 4 "
                              "--iterations 1000 --threads 4 --seed 3"));
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("4 chains, 4000 proposals: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Warning: R-hat"), std::string::npos) << r.out;

    const std::vector<std::string> sum = pvtest::read_lines(t.path("summary.csv"));
    ASSERT_EQ(sum.size(), 5u);
    EXPECT_EQ(sum[0], "name,mean,sd,q05,q50,q95,rhat,ess");
    const double truth[] = {0.006, 24};
    // Columns 3 and 5 are the 5 and 95 % quantiles, so the truth must lie strictly between them;
    // column 6 is R-hat, which is near 1 when the chains agree.
    for (int k = 0; k < 2; ++k) {
        const std::vector<std::string> f = fields(sum[static_cast<std::size_t>(k + 1)]);
        ASSERT_EQ(f.size(), 8u);
        EXPECT_EQ(f[0], k == 0 ? "gl_smax" : "avg_proj_sla");
        EXPECT_LT(std::stod(f[3]), truth[k]) << sum[static_cast<std::size_t>(k + 1)];
        EXPECT_GT(std::stod(f[5]), truth[k]) << sum[static_cast<std::size_t>(k + 1)];
        EXPECT_LT(std::stod(f[6]), 1.1);
        // The interval is a real narrowing of the prior.
        EXPECT_LT(std::stod(f[5]) - std::stod(f[3]), k == 0 ? 0.005 : 14);
    }
    EXPECT_EQ(fields(sum[3])[0], "loglik");

    const std::vector<std::string> post = pvtest::read_lines(t.path("post.csv"));
    EXPECT_EQ(post[0], "chain,iteration,gl_smax,avg_proj_sla,loglik,logpost");
    // No burn-in is given, and half of the 1000 iterations are dropped. Each of the 4 chains keeps
    // 500, which with the heading makes 2001 lines, and the first sample kept is iteration 501 of
    // chain 1.
    EXPECT_EQ(post.size(), 1u + 4 * 500);
    EXPECT_EQ(post[1].rfind("1,501,", 0), 0u);

    // The band: one row a day of each series; the base case (the truth
    // itself) as the program computed it.
    const std::vector<std::string> band = pvtest::read_lines(t.path("band.csv"));
    ASSERT_EQ(band.size(), 1u + 2 * 730);
    EXPECT_EQ(band[0], "series,year,doy,observed,sigma,used,base,model_q05,model_q50,model_q95,pred_q05,pred_q95");
    int inside = 0;
    for (std::size_t i = 1; i < band.size(); ++i) {
        const std::vector<std::string> f = fields(band[i]);
        ASSERT_EQ(f.size(), 12u) << band[i];
        // Rows 1 to 730 are GPP and rows 731 to 1460 are ET, so the remainder restarts the day
        // count: row 731 is day 0 again.
        const int d = static_cast<int>(i - 1) % 730;
        EXPECT_EQ(f[0], i <= 730 ? "GPP" : "ET");
        EXPECT_EQ(std::stoi(f[1]), 2000 + d / 365);
        EXPECT_EQ(std::stoi(f[2]), d % 365 + 1);
        EXPECT_EQ(f[5], "1");
        const double base = i <= 730 ? t.gpp(d) : t.et(d);
        // The tolerance is relative for values above 1 and absolute below, so days with a flux
        // near zero do not demand impossible precision.
        EXPECT_NEAR(std::stod(f[6]), base, 1e-9 * std::max(1.0, base)) << band[i];
        const double q05 = std::stod(f[7]), q50 = std::stod(f[8]), q95 = std::stod(f[9]);
        EXPECT_LE(q05, q50);
        EXPECT_LE(q50, q95);
        // The predictive interval adds observation error to the spread of the model, so it must
        // enclose the model's own interval. The 1e-12 only allows for rounding.
        EXPECT_LE(std::stod(f[10]), q05 + 1e-12);
        EXPECT_GE(std::stod(f[11]), q95 - 1e-12);
        if (std::stod(f[10]) <= std::stod(f[3]) && std::stod(f[3]) <= std::stod(f[11])) ++inside;
    }
    // A new draw falls between the order statistics i and j of n draws with
    // probability (j - i) / (n + 1): the 5 and 95 % quantiles of 40 draws
    // lie at ranks 2.95 and 38.05, so about (38.05 - 2.95) / 41 = 85.6 % of
    // the observations lie inside their predictive band.
    EXPECT_NEAR(inside / 1460.0, 35.1 / 41, 0.03);
}

TEST(CalibrateProgram, ThreadsAndMpiRanksGiveTheSameSamples)
{
    Twin t;
    // The options that shape the samples are shared by the three runs; only the output names and
    // the way the work is spread differ. Three chains on four ranks also covers the case of more
    // ranks than chains.
    const std::string args = "--chains 3 --iterations 40 --burn-in 20 --band-draws 6 --holdout 2001 --seed 9 ";
    pvtest::ShellResult one = pvtest::shell(t.folder(), t.command(args + "--threads 1 --out p1.csv --summary s1.csv "
                                                                         "--band b1.csv"));
    ASSERT_EQ(one.status, 0) << one.err;
    pvtest::ShellResult three = pvtest::shell(t.folder(), t.command(args + "--threads 3 --out p3.csv --summary "
                                                                           "s3.csv --band b3.csv"));
    ASSERT_EQ(three.status, 0) << three.err;
    pvtest::ShellResult mpi =
        pvtest::shell(t.folder(), kMpirun + t.command(args + "--out pm.csv --summary sm.csv --band bm.csv"));
    ASSERT_EQ(mpi.status, 0) << mpi.err << mpi.out;
    for (const char* kind : {"p", "s", "b"}) {
        // The one-thread files are the reference, compared as whole text, so even a difference in
        // the last printed digit fails.
        const std::string first = pvtest::read_text(t.path(std::string(kind) + "1.csv"));
        EXPECT_EQ(pvtest::read_text(t.path(std::string(kind) + "3.csv")), first) << kind;
        EXPECT_EQ(pvtest::read_text(t.path(std::string(kind) + "m.csv")), first) << kind;
    }
    // Standard output must match too, so it may mention neither the output file names nor the
    // number of threads or ranks.
    EXPECT_EQ(three.out, one.out);
    EXPECT_EQ(mpi.out, one.out);
    // The held-out year is in the band, out of the likelihood.
    const std::vector<std::string> band = pvtest::read_lines(t.path("b1.csv"));
    EXPECT_EQ(fields(band[1])[5], "1");
    // Row 366 follows the heading and the 365 days of 2000, so it is the first day of 2001. Its
    // "used" column is 0, while its band values are still written.
    EXPECT_EQ(fields(band[366])[1], "2001");
    EXPECT_EQ(fields(band[366])[5], "0");
}

TEST(CalibrateProgram, ProposalsTheModelRefusesAreRejectedAndReported)
{
    // Above the leaf litter C:N of 55 the model refuses a leaf C:N.
    Twin t;
    // More than half of this prior, (110 - 55) / 90 or about 61 %, lies above the limit, so
    // refusals are practically certain even in short chains. The file replaces the one written by
    // Twin.
    pvtest::write_text(t.path("priors.csv"), "name,distribution,a,b\nleaf_cn,uniform,20,110\n");
    pvtest::ShellResult r =
        pvtest::shell(t.folder(), t.command("--chains 3 --iterations 30 --threads 3 --out p.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("First refusal: Error: leaf litter C:N must be >= leaf C:N"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("prior draws refused by the model before the chains started"), std::string::npos) << r.out;
    for (const std::string& row : pvtest::read_lines(t.path("p.csv"))) {
        if (row.rfind("chain", 0) == 0) continue;
        // Column 2 is the only parameter, leaf_cn. A refused proposal must not enter the chain, so
        // no stored sample may exceed the limit.
        EXPECT_LE(std::stod(fields(row)[2]), 55);
    }
}

// --spinup-mode: every proposal's spinup by the method chosen. With no model
// parameter free the band's model is the base case, which here is the
// normal run after the library's accelerated spinup of the same case.
TEST(CalibrateProgram, TheProposalsSpinUpByTheMethodChosen)
{
    RunCase c("deciduous_forest", "spinup");
    c.write();
    {
        pvtest::Stdout quiet;
        // The spinup has to come before the normal INI file is loaded, because the normal run
        // below starts from the state it leaves in this folder. The inner scope silences only this
        // run.
        ASSERT_EQ(pointvesk_run_in(c.folder().string(), c.ini(), nullptr, SPINUP_ACCELERATED), 0);
    }
    c.load("deciduous_forest_normal.ini");
    c.set_codes("DAILY_OUTPUT", {623});
    ASSERT_EQ(c.run(), 0);
    const std::vector<float> gpp = pvtest::read_floats(c.path(c.prefix() + ".dayout"));
    ASSERT_EQ(gpp.size(), 730u);
    std::ostringstream obs;
    obs << "year,yday,GPP,GPP_unc\n";
    // The stream prints six significant digits, so a GPP between 10 and 100 is rounded by at most
    // 0.00005. That is what allows the limit of 1e-4 further down.
    for (int d = 0; d < 730; ++d) obs << 2000 + d / 365 << "," << d % 365 + 1 << "," << gpp[d] * 1000.0 << ",1\n";
    pvtest::write_text(c.path("obs.csv"), obs.str());
    // The only free quantity is the error model_sd:GPP, which does not enter the model. All draws
    // therefore give the same model series, and the median of the band equals the base case.
    pvtest::write_text(c.path("priors.csv"), "name,distribution,a,b\nmodel_sd:GPP,uniform,0.5,2\n");
    const std::string args = kBin + " " + c.ini() + " --spinup deciduous_forest_spinup.ini --priors priors.csv "
                             "--observations obs.csv --chains 3 --iterations 6 --burn-in 2 --band-draws 2 --out p.csv ";
    // Largest difference of the band's base case and middle model from the observations.
    auto apart = [&](const std::string& band) {
        double worst = 0;
        for (const std::string& row : pvtest::read_lines(c.path(band))) {
            const std::vector<std::string> f = fields(row);
            if (f[0] != "GPP") continue;
            // Column 3 is the observed value, 6 the base case and 8 the median of the model.
            // Taking the larger difference means that both the base run and the proposals must
            // have used the chosen spinup.
            worst = std::max({worst, std::fabs(std::stod(f[6]) - std::stod(f[3])),
                              std::fabs(std::stod(f[8]) - std::stod(f[3]))});
        }
        return worst;
    };
    const pvtest::ShellResult fast = pvtest::shell(c.folder(), args + "--spinup-mode accelerated --band fast.csv");
    ASSERT_EQ(fast.status, 0) << fast.err;
    EXPECT_LT(apart("fast.csv"), 1e-4);  // gC m-2 d-1: the observations' printed digits
    // Without --spinup-mode the result must differ by more than 0.01, a hundred times the limit
    // above. This shows that the option has an effect and that the close match is no accident.
    const pvtest::ShellResult standard = pvtest::shell(c.folder(), args + "--band standard.csv");
    ASSERT_EQ(standard.status, 0) << standard.err;
    EXPECT_GT(apart("standard.csv"), 0.01);
    const pvtest::ShellResult bad = pvtest::shell(c.folder(), args + "--spinup-mode fast");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("fast"), std::string::npos) << bad.err;
}

struct BadRequest {
    const char* name;
    const char* args;      // after the base command (without --out)
    const char* file;      // a file to write first, or null
    const char* text;
    const char* message;   // part of standard error
};

TEST(CalibrateProgram, BadRequestsFailBeforeAnyRunNamingTheFault)
{
    Twin t;
    // Each row changes a single thing, either one input file or the added options, and expects a
    // message that names the fault. The message is searched for as a part of standard error, so
    // rows may quote just its telling piece.
    const BadRequest cases[] = {
        {"unknown parameter", "", "priors.csv", "name,distribution,a,b\nno_such_value,uniform,0,1\n",
         "Error in priors.csv, line 2: no_such_value is no EPC value name"},
        {"prior outside the domain", "", "priors.csv", "name,distribution,a,b\ngl_smax,uniform,-0.002,0.01\n",
         "Error in priors.csv, line 2: the uniform prior of gl_smax covers [-0.002, 0.01], outside the domain of "
         "gl_smax: at least 0"},
        {"non-finite prior", "", "priors.csv", "name,distribution,a,b\ngl_smax,normal,0.006,inf\n",
         "b = \"inf\" is no finite number"},
        {"missing INI line", "", "priors.csv", "name,distribution,a,b\nSITE:99,uniform,0,1\n", "SITE"},
        {"error of a series not compared", "", "priors.csv",
         "name,distribution,a,b\ngl_smax,uniform,0.002,0.01\nmodel_sd:NEE,uniform,0,2\n",
         "model_sd:NEE describes the error of NEE, which is not among the observed series compared"},
        {"no overlap", "", "obs.csv", "year,yday,GPP,ET,GPP_unc,ET_unc\n1990,1,3.2,1.1,1,1\n1990,2,3.0,1.0,1,1\n",
         "no GPP observation of obs.csv falls within the run's years 2000-2001 (the file gives 1990-1990)"},
        {"non-finite observation", "", "obs.csv", "year,yday,GPP,ET,GPP_unc,ET_unc\n2000,1,nan,1,1,1\n",
         "line 2: GPP value nan must be a decimal number"},
        {"day observed twice", "", "obs.csv", "year,yday,GPP,ET,GPP_unc,ET_unc\n2000,5,3,1,1,1\n2000,5,3,1,1,1\n",
         "line 3: day 5 of 2000 is observed already on line 2"},
        {"two chains", "--chains 2", nullptr, nullptr, "--chains must be at least 3"},
        {"burn-in as long as the run", "--iterations 100 --burn-in 100", nullptr, nullptr,
         "--burn-in (100) must be at least 0 and below --iterations (100)"},
        {"held-out year outside the run", "--holdout 1999", nullptr, nullptr,
         "the held-out year 1999 is not a year of the run (2000-2001)"},
        {"every year held out", "--holdout 2000,2001", nullptr, nullptr, "every GPP observation lies in a held-out year"},
        {"a held-out year with a leading zero", "--holdout 02001", nullptr, nullptr,
         "--holdout takes years in plain decimal, comma-separated, not \"02001\""},
        {"output over an input", "--summary obs.csv", nullptr, nullptr,
         "the summary (--summary) obs.csv is the same file as the observation file obs.csv"},
        {"output over the EPC file", "--band deciduous_forest.epc", nullptr, nullptr,
         "is the same file as the EPC file of the base case deciduous_forest.epc"},
        {"two outputs in one file", "--summary out.csv", nullptr, nullptr,
         "the summary (--summary) out.csv is the same file as the posterior samples (--out) out.csv"},
        {"output folder missing", "--band nowhere/band.csv", nullptr, nullptr, "the folder nowhere of the band"},
    };
    // The good inputs are read once and written back before every case, so a faulty file from one
    // case cannot cause the refusal seen in the next.
    const std::string priors = pvtest::read_text(t.path("priors.csv"));
    const std::string obs = pvtest::read_text(t.path("obs.csv"));
    for (const BadRequest& c : cases) {
        pvtest::write_text(t.path("priors.csv"), priors);
        pvtest::write_text(t.path("obs.csv"), obs);
        if (c.file != nullptr) pvtest::write_text(t.path(c.file), c.text);
        // A leftover out.csv would make the existence check below meaningless, so it is removed
        // first. Every case asks for --out out.csv, which is also what makes "--summary out.csv"
        // name one file twice.
        fs::remove(t.path("out.csv"));
        pvtest::ShellResult r = pvtest::shell(t.folder(), t.command(std::string(c.args) + " --out out.csv"));
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << "\n" << r.err;
        // Standard output must stay empty, as the request is refused before any results are
        // reported.
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_FALSE(fs::exists(t.path("out.csv"))) << c.name;
    }
    EXPECT_EQ(pvtest::read_text(t.path("obs.csv")), obs);
    // Nothing to compare with at all.
    pvtest::ShellResult r = pvtest::shell(t.folder(), kBin + " " + t.run_case().ini() + " --priors priors.csv --out "
                                                             "out.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("give daily observations (--observations) or annual targets"), std::string::npos) << r.err;
}

}  // namespace
