// The day step's own formulas between modules, recomputed from the daily
// values of whole runs made in-process: the photosynthesis set-up (leaf
// nitrogen, conductance conversion, gross flux and the conditions of the
// day), the daily N deposition and fixation, the yearly CO2 and deposition
// of each phase, the cyclic met years, and the annual text file and the
// log's results blocks as sums of the daily series.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "in_process.h"
#include "base/message.h"
#include "whole_run/run_case.h"

namespace {

// What the checks need of one simulated day, taken at its end.
struct Day {
    run_phase phase;
    int simyr, yday, metyr, spinup_nadd;
    double co2, ndep_to_sminn, nfix_to_sminn;
    double prcp, tmax, tavg, tday, pa, dayl;
    double leafc, snoww;
    int remdays_curgrowth;
    double n_limitation;
    psn_struct sun, shade;
    double sun_proj_sla, shade_proj_sla, plaisun, plaishade, ppfd_sun, ppfd_shade, gl_sun, gl_shade;
    double dlmr_sun, dlmr_shade, assim_sun, assim_shade, m_ppfd_sun, m_ppfd_shade;
    double psnsun_to_cpool, psnshade_to_cpool;
    // summaries and states behind the annual text file and the log
    double proj_lai, evapotransp, deep_percolation, gpp, nee, nbp, nplus, vwc_avg, soil4c, soilc, sminn;
    double cchg_snsc, cchg_plt, cchg_thn, cchg_mow, cchg_grz, cchg_hrv, cchg_frz, nplus_grz, nplus_frz;
};

Day take(const driver_struct& d)
{
    const metvar_struct& m = d.metv;
    const epvar_struct& v = d.epv;
    const summary_struct& s = d.summary;
    Day x{};
    x.phase = d.phase;
    x.simyr = d.simyr;
    x.yday = d.yday;
    x.metyr = d.metyr;
    x.spinup_nadd = d.phase == PHASE_SPINUP && d.spinup_nadd;
    x.co2 = m.co2;
    x.ndep_to_sminn = d.nf.ndep_to_sminn;
    x.nfix_to_sminn = d.nf.nfix_to_sminn;
    x.prcp = m.prcp;
    x.tmax = m.tmax;
    x.tavg = m.tavg;
    x.tday = m.tday;
    x.pa = m.pa;
    x.dayl = m.dayl;
    x.leafc = d.cs.leafc;
    x.snoww = d.ws.snoww;
    x.remdays_curgrowth = d.phen.remdays_curgrowth;
    x.n_limitation = v.n_limitation;
    x.sun = d.psn_sun;
    x.shade = d.psn_shade;
    x.sun_proj_sla = v.sun_proj_sla;
    x.shade_proj_sla = v.shade_proj_sla;
    x.plaisun = v.plaisun;
    x.plaishade = v.plaishade;
    x.ppfd_sun = m.ppfd_per_plaisun;
    x.ppfd_shade = m.ppfd_per_plaishade;
    x.gl_sun = v.gl_t_wv_sun;
    x.gl_shade = v.gl_t_wv_shade;
    x.dlmr_sun = v.dlmr_area_sun;
    x.dlmr_shade = v.dlmr_area_shade;
    x.assim_sun = v.assim_sun;
    x.assim_shade = v.assim_shade;
    x.m_ppfd_sun = v.m_ppfd_sun;
    x.m_ppfd_shade = v.m_ppfd_shade;
    x.psnsun_to_cpool = d.cf.psnsun_to_cpool;
    x.psnshade_to_cpool = d.cf.psnshade_to_cpool;
    x.proj_lai = v.proj_lai;
    x.evapotransp = d.wf.evapotransp;
    x.deep_percolation = d.wf.soilw_percolated[5] + d.wf.soilw_diffused[5];
    x.gpp = s.daily_gpp;
    x.nee = s.daily_nee;
    x.nbp = s.daily_nbp;
    x.nplus = d.nf.nplus;
    x.vwc_avg = v.vwc_avg;
    x.soil4c = d.cs.soil4c;
    x.soilc = s.soilc;
    for (int l = 0; l < 6; ++l) x.sminn += d.ns.sminn[l];  // the active profile, without the boundary layer
    x.cchg_snsc = s.Cchange_SNSC;
    x.cchg_plt = s.Cchange_PLT;
    x.cchg_thn = s.Cchange_THN;
    x.cchg_mow = s.Cchange_MOW;
    x.cchg_grz = s.Cchange_GRZ;
    x.cchg_hrv = s.Cchange_HRV;
    x.cchg_frz = s.Cchange_FRZ;
    x.nplus_grz = s.Nplus_GRZ;
    x.nplus_frz = s.Nplus_FRZ;
    return x;
}

// Input constants of the runs below, as the test sets them.
constexpr double LEAF_CN = 26.0;         // leaf C:N [kgC kgN-1]
constexpr double FLNR = 0.085;           // fraction of leaf N in Rubisco [-]
constexpr double NFIX = 0.00035;         // N fixation [kgN m-2 yr-1]
constexpr double SNOWCOVER_LIMIT = 5.0;  // snow cover that stops photosynthesis above it [kg m-2]
constexpr double CO2_CONST = 380.0;      // constant CO2 [ppm]
constexpr double NDEP_CONST = 0.0008;    // constant N deposition [kgN m-2 yr-1]

// A run in-process on the inputs of `rc` (plant type `plant`); its days in order.
std::vector<Day> run_days(pvtest::RunCase& rc, const std::string& plant)
{
    const std::string epc = plant + ".epc";
    rc.set_in(epc, "leaf C:N (kgC kgN-1)", std::to_string(LEAF_CN));
    rc.set_in(epc, "fraction of leaf N in Rubisco", std::to_string(FLNR));
    rc.set_in(epc, "symbiotic and free-living N fixation", std::to_string(NFIX));
    rc.set("largest snow cover under which the season can start", std::to_string(SNOWCOVER_LIMIT));
    rc.set("constant CO2 concentration", std::to_string(CO2_CONST));
    rc.set("constant nitrogen deposition", std::to_string(NDEP_CONST));
    rc.write();
    std::vector<Day> days;
    std::string messages;
    int status;
    {
        message_capture capture(&messages);
        status = pvreg::run_in_process(rc.folder(), rc.ini(), [&](const driver_struct& d) { days.push_back(take(d)); });
    }
    EXPECT_EQ(status, 0) << messages;
    return days;
}

// A stand with a full canopy from the first day, and soil organic matter.
void establish(pvtest::RunCase& rc, bool woody)
{
    rc.set("1: start from the restart file below", "0");
    rc.set("first-year maximum leaf carbon", woody ? "0.2" : "0.1");
    rc.set("first-year maximum stem carbon", woody ? "4.0" : "0.0");
    rc.set("slow soil organic matter carbon", "2.0");
    rc.set("recalcitrant soil organic matter carbon", "6.0");
    rc.set("mineral nitrogen of the root zone", "0.004");
}

bool near(double a, double b, double rel = 1e-12)
{
    return std::fabs(a - b) <= rel * std::max(std::fabs(a), std::fabs(b)) + 1e-300;
}

// Reports the first few failed checks of a daily loop, then only counts.
class Failures {
public:
    explicit Failures(const char* what) : what_(what) {}
    ~Failures()
    {
        if (count_ > SHOWN) ADD_FAILURE() << what_ << ": " << count_ - SHOWN << " further failed checks not shown";
    }
    Failures(const Failures&) = delete;
    Failures& operator=(const Failures&) = delete;
    // Records a failure of `ok` with the message made by `msg`.
    template <class Msg>
    void check(bool ok, Msg msg)
    {
        if (!ok && ++count_ <= SHOWN) ADD_FAILURE() << what_ << ", " << msg();
    }

private:
    static constexpr int SHOWN = 10;
    const char* what_;
    int count_ = 0;
};

// The photosynthesis set-up of every day: the conditions under which the
// two leaf classes photosynthesise, the inputs the day step hands to each
// call, and the gross flux it makes of the result.
struct PsnCount {
    int with = 0, without = 0, gross_checked = 0, snow_blocked = 0;
};

PsnCount check_photosynthesis_setup(const std::vector<Day>& days)
{
    PsnCount n;
    Failures f("photosynthesis set-up");
    for (std::size_t i = 1; i < days.size(); ++i) {
        const Day& y = days[i - 1];  // yesterday's end is today's start
        const Day& x = days[i];
        if (x.phase != y.phase) continue;  // a new driver starts from its own state
        const std::string at = "phase " + std::to_string(x.phase) + " year " + std::to_string(x.simyr) + " day " +
                               std::to_string(x.yday);
        // Start-of-day leaves, growth period, daylight, snow not above the limit.
        const bool expected = y.leafc != 0 && x.remdays_curgrowth != 0 && x.dayl != 0 && y.snoww <= SNOWCOVER_LIMIT;
        const bool happened = x.sun.lnc != 0;
        f.check(happened == expected, [&] {
            return at + (expected ? ": no photosynthesis" : ": photosynthesis") + " with leafc " +
                   std::to_string(y.leafc) + ", growth days " + std::to_string(x.remdays_curgrowth) + ", dayl " +
                   std::to_string(x.dayl) + ", snow " + std::to_string(y.snoww);
        });
        if (y.leafc != 0 && x.remdays_curgrowth != 0 && x.dayl != 0 && y.snoww > SNOWCOVER_LIMIT) ++n.snow_blocked;
        if (!happened) {
            ++n.without;
            bool zero = x.assim_sun == 0 && x.assim_shade == 0 && x.m_ppfd_sun == 0 && x.m_ppfd_shade == 0 &&
                        x.psnsun_to_cpool == 0 && x.psnshade_to_cpool == 0;
            for (const psn_struct* p : {&x.sun, &x.shade})
                zero = zero && p->lnc == 0 && p->g == 0 && p->dlmr == 0 && p->Ci == 0 && p->Vmax == 0 &&
                       p->Jmax == 0 && p->A == 0;
            f.check(zero, [&] { return at + ": a day without photosynthesis keeps a value of it"; });
            continue;
        }
        ++n.with;
        struct Leaf {
            const char* name;
            const psn_struct& p;
            double sla, ppfd, gl, dlmr, plai, assim, flux;
        };
        const Leaf leaves[] = {
            {"sunlit", x.sun, x.sun_proj_sla, x.ppfd_sun, x.gl_sun, x.dlmr_sun, x.plaisun, x.assim_sun,
             x.psnsun_to_cpool},
            {"shaded", x.shade, x.shade_proj_sla, x.ppfd_shade, x.gl_shade, x.dlmr_shade, x.plaishade, x.assim_shade,
             x.psnshade_to_cpool},
        };
        for (const Leaf& l : leaves) {
            const std::string where = at + ", " + l.name + " leaves";
            auto value = [&](const char* name, double got, double rule) {
                f.check(near(got, rule, 1e-11), [&] {
                    std::ostringstream m;
                    m.precision(10);
                    m << where << ": " << name << " " << got << ", by the rule " << rule;
                    return m.str();
                });
            };
            f.check(l.p.c3 == 1, [&] { return where + ": not the C3 pathway"; });
            value("CO2", l.p.co2, x.co2);
            value("air pressure", l.p.pa, x.pa);
            value("leaf temperature", l.p.t, x.tday);
            value("Rubisco N fraction", l.p.flnr, FLNR);
            value("absorbed PPFD", l.p.ppfd, l.ppfd);
            value("day leaf respiration", l.p.dlmr, l.dlmr);
            // leaf N per projected area [kgN m-2] = 1 / (SLA x leaf C:N)
            value("leaf N", l.p.lnc, 1.0 / (l.sla * LEAF_CN));
            // conductance to water vapour [m s-1] -> to CO2 [umol m-2 s-1 Pa-1]:
            // 1e6 / (1.6 (diffusivity ratio) x 8.3143 J mol-1 K-1 x T [K])
            value("conductance", l.p.g, l.gl * 1e6 / ((x.tday + 273.15) * 1.6 * 8.3143));
            value("assimilation", l.assim, l.p.A);
            // gross photosynthesis [kgC m-2 d-1]: (net + day leaf respiration)
            // [umol m-2 s-1] x leaf area x day length [s] x 12.011e-9 kgC/umol
            const double gross = (l.p.A + l.p.dlmr) * l.plai * x.dayl * 12.011e-9;
            if (x.n_limitation != 2 && !x.spinup_nadd) {
                value("gross photosynthesis", l.flux, gross);
                ++n.gross_checked;
            } else {
                // the allocation cuts the flux to what the nitrogen supports
                f.check(l.flux <= gross * (1 + 1e-11) + 1e-18, [&] {
                    return where + ": gross photosynthesis " + std::to_string(l.flux) + " above the rule " +
                           std::to_string(gross);
                });
            }
        }
    }
    return n;
}

// The daily weather of the met file: tmax and precipitation [kg m-2].
void weather(const std::string& path, std::vector<double>* tmax, std::vector<double>* prcp)
{
    std::ifstream in(path);
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(in, line);
    double year, yday, tx, tn, td, p, vpd, sw, dl;
    while (in >> year >> yday >> tx >> tn >> td >> p >> vpd >> sw >> dl) {
        tmax->push_back(tx);
        prcp->push_back(p * 10);  // cm -> mm
    }
}

// The days of one phase.
std::vector<Day> of_phase(const std::vector<Day>& days, run_phase p)
{
    std::vector<Day> out;
    for (const Day& d : days)
        if (d.phase == p) out.push_back(d);
    return out;
}

// Annual text lines after the header: year and 16 values.
std::vector<std::vector<double>> annual_lines(const std::string& path)
{
    std::vector<std::vector<double>> lines;
    int rules = 0;
    for (const std::string& l : pvtest::read_lines(path)) {
        if (rules < 2) {
            rules += l == std::string(189, '-');
            continue;
        }
        std::istringstream in(l);
        std::vector<double> v(17);
        for (double& x : v) in >> x;
        lines.push_back(v);
    }
    return lines;
}

// Every annual text line is the year's sums of the daily values (each
// printed with two decimals).
void check_annual_text(const std::vector<Day>& days, const std::string& path, int startyear)
{
    const std::vector<std::vector<double>> lines = annual_lines(path);
    ASSERT_EQ(lines.size() * 365, days.size()) << path;
    for (std::size_t y = 0; y < lines.size(); ++y) {
        double s[16] = {};
        for (std::size_t k = 365 * y; k < 365 * (y + 1); ++k) {
            const Day& d = days[k];
            s[0] += d.prcp;
            s[1] += d.tavg / 365;
            s[2] = std::max(s[2], d.proj_lai);
            s[3] += d.evapotransp;
            s[4] += d.deep_percolation;
            s[5] += 1000 * d.nee;
            s[6] += 1000 * d.nbp;
            s[7] += 1000 * d.cchg_snsc;
            s[8] += 1000 * d.cchg_plt;
            s[9] += 1000 * d.cchg_thn;
            s[10] += 1000 * d.cchg_mow;
            s[11] += 1000 * d.cchg_grz;
            s[12] += 1000 * d.cchg_hrv;
            s[13] += 1000 * d.cchg_frz;
            s[14] += 1000 * d.nplus_grz;
            s[15] += 1000 * d.nplus_frz;
        }
        EXPECT_EQ(lines[y][0], startyear + static_cast<int>(y)) << path;
        const char* names[16] = {"prcp", "tavg", "max LAI", "ET",   "deep percolation", "NEE",  "NBP", "SNSC",
                                 "PLT",  "THN",  "MOW",     "GRZ",  "HRV",              "FRZ", "N plus GRZ",
                                 "N plus FRZ"};
        for (int c = 0; c < 16; ++c)
            EXPECT_NEAR(lines[y][c + 1], s[c], 0.005 + 1e-9 * std::fabs(s[c]))
                << path << " year " << y << ": " << names[c];
    }
}

// The value of the n-th (from 1) log line starting with `label`.
double log_line(const std::string& path, const std::string& label, int n)
{
    for (const std::string& l : pvtest::read_lines(path))
        if (l.rfind(label, 0) == 0 && --n == 0) return std::stod(l.substr(label.size()));
    ADD_FAILURE() << path << ": no line " << label;
    return std::nan("");
}

// A results block (the n-th of the log) from the days of its run: means
// over the run's years, the last year's largest leaf area, end states.
void check_results_block(const std::vector<Day>& days, const std::string& log, int n, double swc_decimals)
{
    ASSERT_FALSE(days.empty());
    const double years = static_cast<double>(days.size()) / 365;
    double gpp = 0, nee = 0, vwc = 0, nplus = 0, lai_last = 0;
    for (std::size_t k = 0; k < days.size(); ++k) {
        gpp += days[k].gpp;
        nee += days[k].nee;
        vwc += days[k].vwc_avg;
        nplus += days[k].nplus;
        if (k >= days.size() - 365) lai_last = std::max(lai_last, days[k].proj_lai);
    }
    const Day& last = days.back();
    EXPECT_NEAR(log_line(log, "Mean annual GPP (gC/m2/year):", n), gpp / years * 1000, 0.05 + 1e-9 * gpp);
    EXPECT_NEAR(log_line(log, "Mean annual NEE (gC/m2/year):", n), nee / years * 1000, 0.05 + 1e-9 * std::fabs(nee));
    EXPECT_NEAR(log_line(log, "Maximum projected LAI (m2/m2):", n), lai_last, 0.005);
    EXPECT_NEAR(log_line(log, "Recalcitrant SOM carbon content (kgC/m2):", n), last.soil4c, 0.05);
    EXPECT_NEAR(log_line(log, "Total soil carbon content (kgC/m2):", n), last.soilc, 0.05);
    EXPECT_NEAR(log_line(log, "Total soil mineralized nitrogen content (gN/m2):", n), last.sminn * 1000, 0.005);
    EXPECT_NEAR(log_line(log, "Mean annual SWC in rootzone (m3/m3):", n), vwc / days.size(),
                0.5 * std::pow(10.0, -swc_decimals) + 1e-12);
    if (last.phase == PHASE_SPINUP) {
        EXPECT_NEAR(log_line(log, "Mean annual N-plus (spinup_daily_allocation) (gN/year):", 1), nplus / years * 1000,
                    0.005);
        EXPECT_EQ(log_line(log, "spinyears =", 1), years);
    }
}

TEST(DriverWiring, NormalRunTakesEachYearsCo2AndDepositionAndSumsItsDays)
{
    pvtest::RunCase rc("deciduous_forest", "normal");
    establish(rc, true);
    rc.set("simulation years", "3");
    rc.set("0: constant CO2; 1: yearly values", "1");
    rc.set("yearly CO2 file", "co2.txt");
    rc.set("0: constant deposition; 1: yearly values", "1");
    rc.set("yearly deposition file", "ndep.txt");
    pvtest::write_text(rc.path("co2.txt"), "1990 350.0\n1991 405.5\n1992 471.25\n");
    pvtest::write_text(rc.path("ndep.txt"), "1990 0.0004\n1991 0.0011\n1992 0.0023\n");
    const std::vector<Day> days = run_days(rc, "deciduous_forest");
    ASSERT_EQ(days.size(), 3u * 365);

    const std::vector<double> co2 = {350.0, 405.5, 471.25}, ndep = {0.0004, 0.0011, 0.0023};
    std::vector<double> tmax, prcp;
    weather(rc.path("oakridge_2yr.mtc"), &tmax, &prcp);
    {
        Failures f("normal run");
        for (const Day& d : days) {
            const std::string at = "year " + std::to_string(d.simyr) + " day " + std::to_string(d.yday);
            f.check(d.co2 == co2[d.simyr], [&] { return at + ": CO2 " + std::to_string(d.co2); });
            f.check(near(d.ndep_to_sminn, ndep[d.simyr] / 365),
                    [&] { return at + ": deposition " + std::to_string(d.ndep_to_sminn); });
            f.check(near(d.nfix_to_sminn, NFIX / 365), [&] { return at + ": fixation " + std::to_string(d.nfix_to_sminn); });
            // Met years 0, 1, 0: the series is reused from its start.
            const int metday = (d.simyr % 2) * 365 + d.yday;
            f.check(d.tmax == tmax[metday] && near(d.prcp, prcp[metday]),
                    [&] { return at + ": not the weather of met day " + std::to_string(metday); });
        }
    }

    const PsnCount n = check_photosynthesis_setup(days);
    EXPECT_GT(n.with, 300);
    EXPECT_GT(n.without, 300);
    EXPECT_GT(n.gross_checked, 200);

    const std::string prefix = rc.path(rc.prefix());
    check_annual_text(days, prefix + "_ann.txt", 2000);
    check_results_block(days, prefix + ".log", 1, 3);
}

TEST(DriverWiring, SnowDeeperThanTheLimitStopsPhotosynthesis)
{
    // The cold upland site of the regression cases, evergreen leaves.
    pvtest::RunCase rc("evergreen_forest", "normal");
    pvtest::copy_folder(std::filesystem::path(PV_REGRESSION_DIR) / "inputs" / "snowy_site", rc.folder());
    establish(rc, true);
    rc.set("daily weather file", "snowy_2yr.mtc");
    const std::vector<Day> days = run_days(rc, "evergreen_forest");
    ASSERT_EQ(days.size(), 2u * 365);
    const PsnCount n = check_photosynthesis_setup(days);
    EXPECT_GT(n.snow_blocked, 10);
    EXPECT_GT(n.gross_checked, 200);
    check_annual_text(days, rc.path(rc.prefix() + "_ann.txt"), 2000);
    check_results_block(days, rc.path(rc.prefix() + ".log"), 1, 3);
}

TEST(DriverWiring, SpinupHoldsCo2AndDepositionConstantAndTheTransientRunTakesThemYearly)
{
    pvtest::RunCase rc("deciduous_forest", "spinup");
    rc.set("maximum number of spinup years", "300");
    rc.set("simulation years", "3");
    rc.set("0: constant CO2; 1: yearly values", "1");
    rc.set("yearly CO2 file", "co2.txt");
    rc.set("0: constant deposition; 1: yearly values", "1");
    rc.set("yearly deposition file", "ndep.txt");
    pvtest::write_text(rc.path("co2.txt"), "1990 350.0\n1991 405.5\n1992 471.25\n");
    pvtest::write_text(rc.path("ndep.txt"), "1990 0.0004\n1991 0.0011\n1992 0.0023\n");
    const std::vector<Day> days = run_days(rc, "deciduous_forest");
    const std::vector<Day> spin = of_phase(days, PHASE_SPINUP), trans = of_phase(days, PHASE_TRANSIENT);
    ASSERT_EQ(spin.size(), 300u * 365);
    ASSERT_EQ(trans.size(), 3u * 365);

    const std::vector<double> co2 = {350.0, 405.5, 471.25}, ndep = {0.0004, 0.0011, 0.0023};
    std::vector<double> tmax, prcp;
    weather(rc.path("oakridge_2yr.mtc"), &tmax, &prcp);
    {
        Failures f("spinup and transient run");
        for (const Day& d : spin) {
            // Not one day of the spinup may take a yearly value.
            f.check(d.co2 == CO2_CONST && near(d.ndep_to_sminn, NDEP_CONST / 365) && near(d.nfix_to_sminn, NFIX / 365),
                    [&] {
                        return "spinup year " + std::to_string(d.simyr) + " day " + std::to_string(d.yday) + ": CO2 " +
                               std::to_string(d.co2) + ", deposition " + std::to_string(d.ndep_to_sminn) +
                               ", fixation " + std::to_string(d.nfix_to_sminn);
                    });
        }
        for (const Day& d : trans) {
            const std::string at = "transient year " + std::to_string(d.simyr) + " day " + std::to_string(d.yday);
            f.check(d.co2 == co2[d.simyr], [&] { return at + ": CO2 " + std::to_string(d.co2); });
            f.check(near(d.ndep_to_sminn, ndep[d.simyr] / 365),
                    [&] { return at + ": deposition " + std::to_string(d.ndep_to_sminn); });
            f.check(near(d.nfix_to_sminn, NFIX / 365), [&] { return at + ": fixation " + std::to_string(d.nfix_to_sminn); });
            // The transient run starts at the first met year and cycles.
            f.check(d.tmax == tmax[(d.simyr % 2) * 365 + d.yday], [&] { return at + ": not the weather of its met day"; });
        }
    }

    const PsnCount n = check_photosynthesis_setup(days);
    EXPECT_GT(n.gross_checked, 1000);

    // The log holds the spinup's block first, then the transient run's.
    const std::string prefix = rc.path(rc.prefix());
    check_results_block(spin, prefix + ".log", 1, 2);
    check_results_block(trans, prefix + ".log", 2, 2);
    check_annual_text(trans, prefix + "_ann.txt", 2000);
}

TEST(DriverWiring, BalanceChecksSeeADayWhoseBooksDoNotClose)
{
    // From the second day on, each day's balance is compared with the day
    // before, and the largest change is kept: water, carbon and nitrogen
    // put into a store from outside the books after one day show on the
    // next as a change of that size.
    pvtest::RunCase rc("deciduous_forest", "normal");
    establish(rc, true);
    rc.set("simulation years", "1");
    rc.write();
    struct Balances {
        double water, carbon, nitrogen;
    };
    Balances before{}, after{};
    std::string messages;
    int status;
    {
        message_capture capture(&messages);
        status = pvreg::run_in_process(rc.folder(), rc.ini(), [&](driver_struct& d) {
            if (d.yday == 199) {
                before = {d.ws.balance, d.cs.balance, d.ns.balance};
                d.ws.soilw[3] += 0.5;    // kg m-2
                d.cs.litr1c += 0.01;     // kgC m-2
                d.ns.sminn[3] += 1e-4;   // kgN m-2
            }
            if (d.yday == 364) after = {d.ws.balance, d.cs.balance, d.ns.balance};
        });
    }
    EXPECT_EQ(status, 0) << messages;
    // Until then the books closed to rounding.
    EXPECT_LT(before.water, 1e-8);
    EXPECT_LT(before.carbon, 1e-12);
    EXPECT_LT(before.nitrogen, 1e-12);
    EXPECT_NEAR(after.water, 0.5, 1e-8);
    EXPECT_NEAR(after.carbon, 0.01, 1e-12);
    EXPECT_NEAR(after.nitrogen, 1e-4, 1e-12);
}

}  // namespace
