// The potential radiation and day length of the weather import against the
// SW_IN_POT columns of the shared tower files (computed by their converter
// with the same method, see benchmarks/data/*/PROVENANCE.md; values given
// to two decimals there) and against the polar day and night.
#include <gtest/gtest.h>

#include "metimport/solar.h"

namespace {

TEST(Solar, PotentialRadiationOfTheTowerFiles)
{
    const struct {
        double lat, lon, utc;
        int doy;
        double start, minutes, want;
    } cases[] = {
        // DK-Sor (UTC+1), 21 June and 21 December 2010, half-hours
        {55.485869, 11.64464, 1, 172, 3 * 60, 30, 0.0},
        {55.485869, 11.64464, 1, 172, 3 * 60 + 30, 30, 18.5351},
        {55.485869, 11.64464, 1, 172, 12 * 60, 30, 1115.73},
        {55.485869, 11.64464, 1, 172, 20 * 60 + 30, 30, 17.7315},
        {55.485869, 11.64464, 1, 172, 21 * 60, 30, 0.0},
        {55.485869, 11.64464, 1, 355, 8 * 60, 30, 0.0},
        {55.485869, 11.64464, 1, 355, 8 * 60 + 30, 30, 6.19988},
        {55.485869, 11.64464, 1, 355, 12 * 60, 30, 270.218},
        {55.485869, 11.64464, 1, 355, 15 * 60 + 30, 30, 1.06075},
        // CN-Cng (UTC+8), 1 January 2008 and 21 June 2009
        {44.59339904785156, 123.50920104980469, 8, 1, 7 * 60, 30, 0.0},
        {44.59339904785156, 123.50920104980469, 8, 1, 12 * 60, 30, 529.002},
        {44.59339904785156, 123.50920104980469, 8, 172, 4 * 60, 30, 33.0039},
        {44.59339904785156, 123.50920104980469, 8, 172, 12 * 60, 30, 1221.2},
        // FI-Hyy (UTC+2), daily means: 21 June and 21 December 2000, 29 February 2004
        {61.8475, 24.295, 2, 173, 0, 1440, 476.24},
        {61.8475, 24.295, 2, 356, 0, 1440, 15.334},
        {61.8475, 24.295, 2, 60, 0, 1440, 129.444},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(potential_radiation(c.lat, c.lon, c.utc, c.doy, c.start, c.minutes), c.want, 0.006)
            << "lat " << c.lat << " day " << c.doy << " minute " << c.start;
}

TEST(Solar, DayLength)
{
    // The equinox at the equator and anywhere: 12 h within the declination
    // of the day (21 March, about +0.2 degrees); the solstices at 61.85 N:
    // about 19 h 50 min and 4 h 50 min by the geometric horizon.
    EXPECT_NEAR(day_length_seconds(0.0, 80), 43200, 30);
    EXPECT_NEAR(day_length_seconds(45.0, 80), 43200, 200);
    EXPECT_NEAR(day_length_seconds(61.8475, 172), 19.22 * 3600, 0.03 * 3600);
    EXPECT_NEAR(day_length_seconds(61.8475, 355), 4.79 * 3600, 0.03 * 3600);
    // Polar day and night; the southern winter in June.
    EXPECT_EQ(day_length_seconds(80.0, 172), 86400);
    EXPECT_EQ(day_length_seconds(80.0, 355), 0);
    EXPECT_NEAR(day_length_seconds(-61.8475, 172), 4.79 * 3600, 0.03 * 3600);
}

}  // namespace
