// A southern site keeps its seasons in one calendar: the grassland moved to
// the southern latitude with its weather shifted by half a year grows, runs
// short of water, sheds fruit and roots as it does in the north, half a year
// later.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/driver_setup.h"
#include "run/entry.h"
#include "run_case.h"
#include "whole_run/driven_run.h"


namespace {

constexpr int YEARS = 6;
constexpr int DAYS = YEARS * 365;
constexpr int SHIFT = 182;  // a southern phenology year starts on calendar day 183
// A drier site than Oak Ridge, where the grass runs short of water in summer.
constexpr const char* PRCP_FACTOR = "0.3";
constexpr const char* STRESS_CRIT = "0.9";

// The first YEARS years of the Oak Ridge weather, the data of every day
// taken `shift` days later (cyclically); the date columns stay in place.
void write_weather(const std::string& path, int shift)
{
    std::ifstream in(std::string(PV_EXAMPLES) + "/data/oakridge_2000-2010.mtc");
    std::string line;
    std::vector<std::string> header, dates, data;
    for (int k = 0; k < 4 && std::getline(in, line); ++k) header.push_back(line);
    while (static_cast<int>(dates.size()) < DAYS && std::getline(in, line)) {
        std::istringstream fields(line);
        std::string year, yday, rest;
        fields >> year >> yday;
        std::getline(fields, rest);
        dates.push_back(year + " " + yday);
        data.push_back(rest);
    }
    ASSERT_EQ(static_cast<int>(dates.size()), DAYS);
    std::ofstream out(path);
    for (const std::string& h : header) out << h << "\n";
    for (int m = 0; m < DAYS; ++m) out << dates[m] << data[(m + shift) % DAYS] << "\n";
}

struct Day {
    double transfer, curgrowth;  // days left of transfer growth and of growth
    double dsws;                 // water-stress day count
    double fruit_litter;         // [kgC m-2 d-1]
    double rooting_depth;        // [m]
};

// Settings shared by the spinup and the normal run.
void set_site(pvtest::RunCase& rc, const char* lat)
{
    rc.set("latitude", lat);
    rc.set("years of the weather file", std::to_string(YEARS));
    rc.set("simulation years", std::to_string(YEARS));
    rc.set("daily weather file", "shifted.mtc");
    rc.set("factor of the daily precipitation", PRCP_FACTOR);
}

// The grassland at latitude `lat` on weather shifted by `shift` days: a
// spinup, so that both sites start near their steady state, then a normal
// run in-process, day by day.
std::vector<Day> run_grassland(const char* lat, int shift)
{
    pvtest::RunCase rc("grassland", "spinup");
    set_site(rc, lat);
    rc.set_in("grassland.epc", "soil stress multiplier below which a day counts", STRESS_CRIT);
    write_weather(rc.path("shifted.mtc"), shift);
    std::string out;
    EXPECT_EQ(rc.run(&out), 0) << out;

    rc.load("grassland_normal.ini");
    set_site(rc, lat);
    for (const char* flag : {"1: daily binary output", "1: monthly averages", "1: annual averages", "1: annual binary"})
        rc.set(flag, "0");
    rc.write();
    pvtest::InFolder here(rc.folder());

    pvtest::DrivenRun run;
    EXPECT_EQ(pvtest::driven_start(rc.ini(), &run), 0);
    std::vector<Day> days;
    if (!run.d) return days;
    const int failed = pvtest::driven_steps(&run, [&](driver_struct& d) {
        const cflux_struct& cf = d.cf;
        days.push_back({d.phen.remdays_transfer, d.phen.remdays_curgrowth, d.epv.dsws,
                        cf.fruitc_to_litr1c + cf.fruitc_to_litr2c + cf.fruitc_to_litr3c + cf.fruitc_to_litr4c,
                        d.epv.rooting_depth});
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(entry_finish(run.r.get(), failed), failed);
    return days;
}

// First and last day of a phenology year on which `on` holds; -1 if none.
template <typename F>
std::pair<int, int> span(const std::vector<Day>& days, int first, F on)
{
    int a = -1, b = -1;
    for (int d = 0; d < 365; ++d) {
        if (!on(days[static_cast<std::size_t>(first + d)])) continue;
        if (a < 0) a = d;
        b = d;
    }
    return {a, b};
}

TEST(SouthernSite, SeasonsShiftByHalfAYearWithTheWeather)
{
    // Phenology year py starts on met day 365 py in the north and on met
    // day 365 py - 182 in the south; the shifted weather makes the two
    // years alike, so every seasonal event falls on the same day of them.
    const std::vector<Day> north = run_grassland("36.0133", 0);
    const std::vector<Day> south = run_grassland("-36.0133", SHIFT);
    ASSERT_EQ(north.size(), static_cast<std::size_t>(DAYS));
    ASSERT_EQ(south.size(), static_cast<std::size_t>(DAYS));

    // Years 2-5: the first ones carry the different starts of the runs.
    int stress_n = 0, stress_s = 0, apart = 0;
    for (int py = 2; py < YEARS; ++py) {
        const int n0 = 365 * py;
        const int s0 = 365 * py - SHIFT;
        // Onset (transfer growth) and offset (end of growth): user-defined
        // days 90 and 300 of the phenology year.
        auto transfer = [](const Day& x) { return x.transfer > 0; };
        auto growth = [](const Day& x) { return x.curgrowth > 0; };
        EXPECT_EQ(span(north, n0, transfer), span(south, s0, transfer)) << py;
        EXPECT_EQ(span(north, n0, growth), span(south, s0, growth)) << py;
        EXPECT_EQ(span(north, n0, growth).first, 90) << py;

        // The rooting depth follows the same phenology days.
        for (int d = 0; d < 365; ++d)
            ASSERT_NEAR(south[static_cast<std::size_t>(s0 + d)].rooting_depth,
                        north[static_cast<std::size_t>(n0 + d)].rooting_depth, 1e-12)
                << "phenology year " << py << " day " << d;

        // Water stress is counted inside the season only, on the same days.
        for (int d = 0; d < 365; ++d) {
            const bool n = north[static_cast<std::size_t>(n0 + d)].dsws > 0;
            const bool s = south[static_cast<std::size_t>(s0 + d)].dsws > 0;
            stress_n += n;
            stress_s += s;
            apart += n != s;
            if (s) {
                EXPECT_TRUE(d > 90 && d < 300) << "phenology year " << py << " day " << d;
            }
        }

        // Fruit falls over the same days, in about the same amount.
        auto fruit = [](const Day& x) { return x.fruit_litter > 0; };
        const auto fn = span(north, n0, fruit);
        const auto fs_ = span(south, s0, fruit);
        double total_n = 0, total_s = 0;
        for (int d = 0; d < 365; ++d) {
            total_n += north[static_cast<std::size_t>(n0 + d)].fruit_litter;
            total_s += south[static_cast<std::size_t>(s0 + d)].fruit_litter;
        }
        EXPECT_GT(total_n, 0) << py;
        EXPECT_NEAR(fs_.first, fn.first, 1) << py;
        EXPECT_NEAR(fs_.second, fn.second, 1) << py;
        EXPECT_NEAR(total_s, total_n, 0.02 * total_n) << py;
    }
    // Dry summers: stress days in most years, on the same days at both sites.
    EXPECT_GT(stress_n, 50);
    EXPECT_LE(apart, 2 + stress_n / 20);
    EXPECT_NEAR(stress_s, stress_n, 2 + stress_n / 20);
}

}  // namespace
