// The sun's position for the weather import: the potential (top of the
// atmosphere) shortwave radiation of a time step and the day length, from
// the latitude, the longitude and the time zone of the timestamps.
#pragma once

// Mean potential shortwave radiation [W m-2] over the `minutes` from
// `start_minute` (minutes after midnight, local standard time) of day `doy`
// (1-366) of the calendar year: the solar constant 1361 W m-2 (Kopp and
// Lean 2011) times the orbit's eccentricity factor times max(cos zenith, 0),
// the declination, the eccentricity and the equation of time from Spencer
// (1971), averaged over 5-minute steps. lat, lon in degrees (north, east),
// utc_offset in hours.
double potential_radiation(double lat, double lon, double utc_offset, int doy, double start_minute, double minutes);

// Time the sun's centre is above the horizon on day `doy` [s]: 2 h0, with
// cos h0 = -tan(lat) tan(declination) (0 in polar night, 86 400 s in
// polar day).
double day_length_seconds(double lat, int doy);
