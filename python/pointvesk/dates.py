"""The model's calendar and that of its weather files, for the package's
date indexes.

Every model year has 365 days, numbered from 0, in months of 31, 28, 31,
30, 31, 30, 31, 31, 30, 31, 30 and 31 days: the model has no 29 February.
A met file holds 365 records a year too, so a leap year of real weather
loses a day; under the Daymet rule (that of every met file pointvesk-met
writes, which says so in a header line) 29 February is kept and 31
December dropped.
"""

import numpy as np
import pandas as pd

YEAR_DAYS = 365
# First day (from 0) of each month, and the day after the last one.
MONTH_START = np.array([0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365])
DAYMET, NOLEAP = "daymet", "noleap"
# The header line by which a met file written by pointvesk-met states the Daymet rule.
DAYMET_CALENDAR_LINE = "leap years: Dec 31 dropped (Daymet convention), Feb 29 kept"
# The header line by which a met file states the no-leap rule.
NOLEAP_CALENDAR_LINE = "leap years: Feb 29 dropped (noleap convention), Dec 31 kept"
# The years pandas' nanosecond timestamps hold whole.
PANDAS_FIRST_YEAR, PANDAS_LAST_YEAR = pd.Timestamp.min.year + 1, pd.Timestamp.max.year - 1


def model_month_day(yday):
    """Month (1-12) and day of the month of model days (0-364, arrays too)."""
    yday = np.asarray(yday)
    month = np.searchsorted(MONTH_START, yday, side="right")
    return month, yday - MONTH_START[month - 1] + 1


def leap_year(year):
    year = np.asarray(year)
    return ((year % 4 == 0) & (year % 100 != 0)) | (year % 400 == 0)


def met_record_date(year, yday, rule=DAYMET):
    """Real month and day of record yday (0-364) of met year `year` under the
    rule: under DAYMET record 59 of a leap year is 29 February and every later
    record a day earlier in the model's table; under NOLEAP each record has
    the date of its model day."""
    year, yday = np.broadcast_arrays(np.asarray(year), np.asarray(yday))
    if rule == NOLEAP:
        return model_month_day(yday)
    if rule != DAYMET:
        raise ValueError("unknown met calendar rule {!r}".format(rule))
    shifted = leap_year(year) & (yday >= 59)
    month, day = model_month_day(np.where(shifted, yday - 1, yday))
    feb29 = shifted & (yday == 59)
    return np.where(feb29, 2, month), np.where(feb29, 29, day)


def date_index(year, month, day, noleap=False, name="date"):
    """Dates as an index: a pandas DatetimeIndex, or a cftime index of real
    (proleptic Gregorian) dates when a year lies outside pandas' range
    (before 1678 or after 2261). Days of no calendar year (noleap, the years
    of a spinup) keep the model's 365-day table in a cftime index of the
    noleap calendar."""
    year, month, day = (np.asarray(a, dtype=int) for a in np.broadcast_arrays(year, month, day))
    in_range = year.size == 0 or (year.min() >= PANDAS_FIRST_YEAR and year.max() <= PANDAS_LAST_YEAR)
    if noleap or not in_range:
        import cftime
        import xarray as xr

        make = cftime.DatetimeNoLeap if noleap else cftime.DatetimeProlepticGregorian
        # An array of the dates (not a list) spares the index a check of each.
        dates = np.frompyfunc(make, 3, 1)(year.tolist(), month.tolist(), day.tolist())
        return xr.CFTimeIndex(np.asarray(dates, dtype=object).reshape(-1), name=name)
    return _day_index(_civil_days(year, month, day), name)


def _civil_days(year, month, day):
    """Days since 1970-01-01 of proleptic Gregorian dates (Hinnant 2013,
    days_from_civil), much faster than pandas' conversion of year, month and
    day columns."""
    y = year - (month <= 2)
    era = np.floor_divide(y, 400)
    yoe = y - era * 400
    doy = (153 * (month + np.where(month > 2, -3, 9)) + 2) // 5 + day - 1
    doe = yoe * 365 + yoe // 4 - yoe // 100 + doy
    return era * 146097 + doe - 719468


def _january_first(year):
    """Days since 1970-01-01 of 1 January of proleptic Gregorian years: 365
    a year plus the leap days before it."""
    y = year - 1
    return 365 * (year - 1970) + (y // 4 - y // 100 + y // 400) - (1969 // 4 - 1969 // 100 + 1969 // 400)


def _day_index(days, name):
    return pd.DatetimeIndex(days.astype("datetime64[D]").astype("datetime64[ns]"), name=name)


def daily_index(year, yday, spinup=False, rule=DAYMET, name="date"):
    """The dates of days given by their year and model day (0-364), as the
    exporter dates them: a day of a normal run (or transient phase) has the
    date of its weather record under the met file's leap-year rule (the
    Daymet rule keeps 29 February in a leap year and drops 31 December); the
    days of a spinup, its years numbered from 1, keep the model's table."""
    year, yday = (np.asarray(a, dtype=int) for a in np.broadcast_arrays(year, yday))
    if not spinup and rule in (DAYMET, NOLEAP) and (
            year.size == 0 or (year.min() >= PANDAS_FIRST_YEAR and year.max() <= PANDAS_LAST_YEAR)):
        # Record yday of a year is 1 January plus yday days under the Daymet
        # rule (29 February kept, 31 December dropped); under the no-leap
        # rule a leap year's records from 1 March on are a day later.
        days = _january_first(year) + yday
        if rule == NOLEAP:
            days += leap_year(year) & (yday >= 59)
        return _day_index(days, name)
    if spinup:
        month, day = model_month_day(yday)
    else:
        month, day = met_record_date(year, yday, rule)
    return date_index(year, month, day, noleap=spinup, name=name)


def axis_values(dates):
    """What matplotlib can place on an axis: pandas timestamps as they are,
    cftime dates (the noleap calendar, or years beyond pandas' range) as
    decimal years, day d (from 1) of year y being y + (d - 1) / (days of y)."""
    if isinstance(dates, pd.Series):
        dates = dates.to_numpy()
    if np.issubdtype(np.asarray(dates).dtype, np.datetime64):
        return dates
    return np.array([d.year + (d.dayofyr - 1) / (366 if d.calendar != "noleap" and leap_year(d.year) else YEAR_DAYS)
                     for d in dates], dtype=float)
