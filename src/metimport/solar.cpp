// Solar geometry of the weather import, after Spencer (1971), Fourier series
// representation of the position of the sun, Search 2(5), 172.
#include "metimport/solar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSolarConstant = 1361.0;  // [W m-2], Kopp and Lean (2011)
constexpr double kDeg = kPi / 180.0;

struct sun {
    double declination;   // [rad]
    double eccentricity;  // (r0 / r)^2
    double eot;           // equation of time [min]
};

sun sun_of_day(int doy)
{
    const double g = 2.0 * kPi * (doy - 1) / 365.0;  // day angle
    sun s;
    s.declination = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
                    0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
    s.eccentricity = 1.000110 + 0.034221 * std::cos(g) + 0.001280 * std::sin(g) + 0.000719 * std::cos(2 * g) +
                     0.000077 * std::sin(2 * g);
    s.eot = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) - 0.014615 * std::cos(2 * g) -
                      0.040849 * std::sin(2 * g));
    return s;
}

}  // namespace

double potential_radiation(double lat, double lon, double utc_offset, int doy, double start_minute, double minutes)
{
    const sun s = sun_of_day(doy);
    const double phi = lat * kDeg;
    // True solar time = local standard time + 4 min per degree east of the
    // zone's meridian + the equation of time.
    const double shift = 4.0 * (lon - 15.0 * utc_offset) + s.eot;
    const int steps = std::max(1, static_cast<int>(std::lround(minutes / 5.0)));
    const double step = minutes / steps;
    double sum = 0;
    for (int k = 0; k < steps; ++k) {
        const double solar_minute = start_minute + (k + 0.5) * step + shift;
        const double hour_angle = (solar_minute / 60.0 - 12.0) * 15.0 * kDeg;
        const double cosz = std::sin(phi) * std::sin(s.declination) +
                            std::cos(phi) * std::cos(s.declination) * std::cos(hour_angle);
        sum += std::max(0.0, cosz);
    }
    return kSolarConstant * s.eccentricity * sum / steps;
}

double day_length_seconds(double lat, int doy)
{
    const sun s = sun_of_day(doy);
    const double c = -std::tan(lat * kDeg) * std::tan(s.declination);
    if (c >= 1.0) return 0.0;
    if (c <= -1.0) return 86400.0;
    return std::acos(c) / kPi * 86400.0;
}
