"""The package's calendar: model days and the leap-day rules of met files."""

import cftime
import numpy as np
import pandas as pd

from pointvesk.dates import DAYMET, NOLEAP, date_index, met_record_date, model_month_day


def test_model_days_fall_in_the_no_leap_months():
    month, day = model_month_day([0, 58, 59, 364])
    assert month.tolist() == [1, 2, 3, 12]
    assert day.tolist() == [1, 28, 1, 31]


def test_leap_day_rules_of_met_files():
    # Record 59 (from 0) of a leap year is 29 February under the Daymet rule
    # and its last record 30 December; other years and the no-leap rule keep
    # the model's dates.
    cases = [
        (2004, 58, DAYMET, 2, 28), (2004, 59, DAYMET, 2, 29), (2004, 60, DAYMET, 3, 1),
        (2004, 364, DAYMET, 12, 30), (2003, 59, DAYMET, 3, 1), (1900, 364, DAYMET, 12, 31),
        (2000, 59, DAYMET, 2, 29), (2004, 59, NOLEAP, 3, 1), (2004, 364, NOLEAP, 12, 31),
    ]
    for year, yday, rule, month, day in cases:
        m, d = met_record_date(year, yday, rule)
        assert (int(m), int(d)) == (month, day), (year, yday, rule)
    m, d = met_record_date(np.array([2004, 2005]), 59)
    assert m.tolist() == [2, 3] and d.tolist() == [29, 1]


def test_date_index_gives_the_dates_pandas_parses():
    # Days since 1970 from the civil date, against pandas' own parsing:
    # leap days, century years, dates before 1970 and at pandas' limits.
    year = np.array([1970, 1969, 1900, 2000, 2000, 2004, 2100, 1678, 2261, 1999, 1600 + 100])
    month = np.array([1, 12, 3, 2, 3, 12, 2, 1, 12, 12, 2])
    day = np.array([1, 31, 1, 29, 1, 31, 28, 1, 31, 31, 28])
    index = date_index(year, month, day, name="time")
    expected = pd.to_datetime(dict(year=year, month=month, day=day))
    assert list(index) == list(expected) and index.name == "time"
    # Outside pandas' range and in a spinup: cftime dates.
    assert date_index([1600], [2], [29])[0] == cftime.DatetimeProlepticGregorian(1600, 2, 29)
    assert date_index([1], [12], [31], noleap=True)[0] == cftime.DatetimeNoLeap(1, 12, 31)


def test_date_indexes_within_and_beyond_pandas_range():
    import pandas as pd
    import xarray as xr

    from pointvesk.dates import axis_values, date_index

    inside = date_index([2004, 2261], [2, 12], [29, 31])
    assert isinstance(inside, pd.DatetimeIndex)
    assert [str(d.date()) for d in inside] == ["2004-02-29", "2261-12-31"]
    # One year past pandas' last whole year makes the whole index cftime
    # dates, of real (proleptic Gregorian) dates: 3004 has a 29 February.
    beyond = date_index([2261, 3004], [1, 2], [1, 29])
    assert isinstance(beyond, xr.CFTimeIndex)
    assert [d.strftime("%Y-%m-%d") for d in beyond] == ["2261-01-01", "3004-02-29"]
    assert beyond[1].calendar == "proleptic_gregorian"
    # Spinup years keep the model's table in the noleap calendar.
    spinup = date_index([1, 1], [3, 12], [1, 31], noleap=True)
    assert spinup[0].calendar == "noleap" and spinup[1].dayofyr == 365
    # On an axis: day d of year y at y + (d - 1) / (days of y).
    assert axis_values(beyond).tolist() == [2261.0, 3004 + 59 / 366]
    assert axis_values(spinup).tolist() == [1 + 59 / 365, 1 + 364 / 365]
    assert axis_values(inside) is inside


def test_daily_index_dates_records_as_pandas_parses_their_met_dates():
    # Every record of leap, century and common years near pandas' limits,
    # against pandas' parsing of the records' met dates.
    from pointvesk.dates import daily_index

    years = np.array([1678, 1699, 1700, 1900, 1969, 1970, 2000, 2003, 2004, 2261])
    year, yday = np.repeat(years, 365), np.tile(np.arange(365), len(years))
    for rule in (DAYMET, NOLEAP):
        month, day = met_record_date(year, yday, rule)
        expected = pd.to_datetime(dict(year=year, month=month, day=day))
        assert (daily_index(year, yday, rule=rule) == pd.DatetimeIndex(expected)).all(), rule
