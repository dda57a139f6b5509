"""The package's calendar: model days and the leap-day rules of met files."""

import numpy as np

from pointvesk.dates import DAYMET, NOLEAP, met_record_date, model_month_day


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
