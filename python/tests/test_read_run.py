"""read_run against a run of the bundled example: dates, names, units and
values, and the text readers agreeing with the binary outputs."""

import os

import numpy as np
import pandas as pd
import pytest

import pointvesk

DAILY_NAMES = ["soilw_SUM", "tavg", "proj_lai", "daily_gpp", "daily_npp", "daily_nee", "evapotransp", "soilc",
               "vegc", "tsoil_0"]


@pytest.fixture(scope="module")
def normal(example):
    return pointvesk.read_run(os.path.join(example, "deciduous_forest_normal.ini"))


def test_outputs_are_dated_frames_with_the_names_and_units_of_the_code_table(normal, example):
    assert normal.first_year == 2000 and normal.years == 11 and not normal.spinup
    d = normal.daily
    assert list(d.columns) == DAILY_NAMES
    assert d.shape == (11 * 365, 10)
    assert d.index[0] == pd.Timestamp("2000-01-01") and d.index[-1] == pd.Timestamp("2010-12-31")
    # Every year has its 365 weather records, dated as the Daymet records
    # are: a leap year keeps 29 February (model day 59) and has no 31
    # December.
    assert d.index.is_unique and (d.groupby(d.index.year).size() == 365).all()
    feb29 = d.index[(d.index.month == 2) & (d.index.day == 29)]
    assert list(feb29.year) == [2000, 2004, 2008]
    assert d.index[365 * 4 + 59] == pd.Timestamp("2004-02-29")
    dec31 = d.index[(d.index.month == 12) & (d.index.day == 31)]
    assert list(dec31.year) == [2001, 2002, 2003, 2005, 2006, 2007, 2009, 2010]
    assert normal.met_calendar == "daymet"
    assert normal.units("daily_gpp") == "kg m-2 d-1"
    assert normal.units("tavg") == "degC"
    assert "carbon" in normal.long_name("soilc")
    assert d.attrs["codes"]["daily_gpp"] == 623

    raw = np.fromfile(os.path.join(example, "deciduous_forest_normal.dayout"), dtype="<f4").reshape(-1, 10)
    np.testing.assert_array_equal(d.to_numpy(), raw)

    assert normal.monthly.shape == (132, 10)
    assert normal.monthly.index[1] == pd.Timestamp("2000-02-01")
    assert list(normal.annual_avg.index) == list(range(2000, 2011))
    assert list(normal.annual.columns) == ["soilc", "vegc", "litrc", "cum_gpp", "cum_ET"]


def test_averages_and_text_files_agree_with_the_daily_values(normal):
    d = normal.daily.astype("float64")
    # Monthly and annual averages of the daily values (single-precision sums in the model).
    jan = d.loc["2003-01"].mean()
    np.testing.assert_allclose(normal.monthly.loc["2003-01-01"], jan, rtol=2e-5, atol=1e-7)
    np.testing.assert_allclose(normal.annual_avg.loc[2003], d.loc["2003"].mean(), rtol=2e-5, atol=1e-7)
    # End-of-year values are the daily values of the last day of the year:
    # the weather record of 30 December in the leap year 2004.
    np.testing.assert_array_equal(normal.annual.loc[2004, ["soilc", "vegc"]],
                                  normal.daily.loc["2004-12-30", ["soilc", "vegc"]])

    ann = normal.annual_text
    assert list(ann.index) == list(range(2000, 2011))
    assert ann.attrs["units"]["ann_ET"] == "mm/yr"
    yearly = d.groupby(d.index.year).sum()
    np.testing.assert_allclose(ann["ann_ET"], yearly["evapotransp"], atol=0.01)
    np.testing.assert_allclose(ann["ann_NEE"], yearly["daily_nee"] * 1000, atol=0.02)
    np.testing.assert_allclose(ann["max_LAI"], d["proj_lai"].groupby(d.index.year).max(), atol=0.006)

    log = normal.log
    assert log.attrs["status"] == 1 and log.attrs["spinyears"] is None
    assert list(log.index) == ["normal"]
    gpp = log.loc["normal", "Mean annual GPP (gC/m2/year)"]
    assert gpp == pytest.approx(yearly["daily_gpp"].mean() * 1000, abs=0.06)


def test_spinup_run_gives_every_spinup_year(example):
    spin = pointvesk.read_run(os.path.join(example, "deciduous_forest_spinup.ini"))
    assert spin.spinup and spin.first_year == 1
    assert spin.daily is None and spin.monthly is None
    assert spin.years == spin.log.attrs["spinyears"] > 0
    assert list(spin.annual.index) == list(range(1, spin.years + 1))
    # the example's transient phase runs through the historical years 1850-1999
    assert list(spin.annual_text.index) == list(range(1850, 2000))
    assert list(spin.log.index) == ["spinup", "transient"]
    final = spin.log.loc["spinup", "Total soil carbon content (kgC/m2)"]
    assert spin.annual["soilc"].iloc[-1] == pytest.approx(final, abs=0.05)


def test_dataset_carries_units_and_long_names(normal):
    ds = normal.dataset("monthly")
    assert ds.sizes["date"] == 132
    assert ds.daily_gpp.attrs["units"] == "kg m-2 d-1"
    assert ds.daily_gpp.attrs["output_code"] == 623
    with pytest.raises(KeyError):
        pointvesk.Run.dataset(normal, "weekly")


def test_a_failed_or_missing_run_raises_with_the_exporters_message(example, tmp_path):
    with pytest.raises(pointvesk.ExportError, match="missing"):
        pointvesk.read_run(tmp_path / "none.ini")
    with open(os.path.join(example, "deciduous_forest_normal.ini")) as f:
        text = f.read()
    other = os.path.join(example, "never_run.ini")
    with open(other, "w") as f:
        f.write(text.replace("deciduous_forest_normal  ", "never_run                "))
    with pytest.raises(pointvesk.ExportError, match="never_run.log is missing"):
        pointvesk.read_run(other)
    os.remove(other)


def test_the_library_describes_the_run_as_the_exporter_does(example, exporter, tmp_path):
    from pointvesk.exporter import _describe_in_library
    for ini in ("deciduous_forest_normal.ini", "deciduous_forest_spinup.ini"):
        path = os.path.join(example, ini)
        by_process = pointvesk.describe_run(path, exporter=exporter)
        assert _describe_in_library(path) is not None
        assert pointvesk.describe_run(path) == by_process
    with pytest.raises(pointvesk.ExportError, match="none.ini"):
        _describe_in_library(str(tmp_path / "none.ini"))


def _copy_of(example, tmp_path):
    """A copy of the finished example beside a copy of its weather folder."""
    import shutil

    folder = tmp_path / "deciduous_forest"
    shutil.copytree(example, folder)
    shutil.copytree(os.path.join(os.path.dirname(example), "data"), tmp_path / "data")
    return folder


def test_runs_dated_past_pandas_range_get_real_dates_of_any_year(example, tmp_path, pointvesk_bin):
    import subprocess

    folder = _copy_of(example, tmp_path)
    ini = folder / "deciduous_forest_normal.ini"
    ini.write_text(ini.read_text().replace("2000                                calendar year",
                                           "2300                                calendar year"))
    proc = subprocess.run([pointvesk_bin, ini.name], cwd=folder, capture_output=True, text=True)
    assert proc.returncode == 0, proc.stdout
    run = pointvesk.read_run(ini)
    d = run.daily
    assert d.index[0].year == 2300 and d.index[-1].year == 2310
    # 2300 is no leap year (a century not divisible by 400); 2304 is.
    assert (d.index[59].month, d.index[59].day) == (3, 1)
    assert (d.index[365 * 4 + 59].month, d.index[365 * 4 + 59].day) == (2, 29)
    assert (d.index[365 * 5 - 1].month, d.index[365 * 5 - 1].day) == (12, 30)
    assert len(d.loc["2305"]) == 365
    assert run.monthly.index[13].year == 2301


def test_a_damaged_binary_file_is_refused_naming_variable_and_day(example, tmp_path):
    folder = _copy_of(example, tmp_path)
    path = folder / "deciduous_forest_normal.dayout"
    values = np.fromfile(path, dtype="<f4").reshape(-1, 10)
    values[400, 2] = np.inf  # the leaf area index of 2001, yday 35
    values.tofile(path)
    with pytest.raises(ValueError, match=r"holds the value inf for proj_lai \(code 509\) in record 401, year "
                                         r"2001, day 36 \(yday 35\): the file is damaged"):
        pointvesk.read_run(folder / "deciduous_forest_normal.ini")


def test_finite_values_near_the_largest_float_are_read(example, tmp_path):
    # Their sum overflows single precision; each of them is finite all the same.
    folder = _copy_of(example, tmp_path)
    path = folder / "deciduous_forest_normal.dayout"
    values = np.fromfile(path, dtype="<f4").reshape(-1, 10)
    values[:, 2] = np.float32(3e38)
    values.tofile(path)
    run = pointvesk.read_run(folder / "deciduous_forest_normal.ini")
    assert (run.daily["proj_lai"].to_numpy() == np.float32(3e38)).all()
