"""The exporter's files read as users read them: NetCDF with xarray (names,
units, time axis, calendar), CSV with pandas (an exact round trip)."""

import os

import cftime
import numpy as np
import pandas as pd
import pytest
import xarray as xr

import pointvesk


@pytest.fixture(scope="module")
def exported(example, tmp_path_factory):
    out = tmp_path_factory.mktemp("exported")
    files = pointvesk.export_run(os.path.join(example, "deciduous_forest_normal.ini"), out, lon=-84.28)
    assert len(files) == 8
    return out


@pytest.fixture(scope="module")
def normal(example):
    return pointvesk.read_run(os.path.join(example, "deciduous_forest_normal.ini"))


def test_netcdf_opens_in_xarray_with_noleap_dates_units_and_site(exported, normal):
    with xr.open_dataset(exported / "deciduous_forest_normal_daily.nc") as ds:
        assert ds.time.encoding["calendar"] == "noleap"
        assert ds.time.encoding["units"] == "days since 2000-01-01 00:00:00"
        t = ds.indexes["time"]
        assert isinstance(t, xr.CFTimeIndex) and t.calendar == "noleap"
        assert t[0] == cftime.DatetimeNoLeap(2000, 1, 1, 12)
        assert t[59] == cftime.DatetimeNoLeap(2000, 3, 1, 12)  # no 29 February
        assert t[-1] == cftime.DatetimeNoLeap(2010, 12, 31, 12)
        assert ds.sizes["time"] == 4015
        assert ds.daily_gpp.attrs["units"] == "kg m-2 d-1"
        assert ds.daily_gpp.attrs["long_name"] == "gross primary production (carbon)"
        assert ds.gpp.attrs["units"] == "kg m-2 s-1"
        assert ds.gpp.attrs["standard_name"] == "gross_primary_productivity_of_biomass_expressed_as_carbon"
        assert float(ds.lat) == 36.0133 and float(ds.lon) == -84.28 and float(ds.elevation) == 279
        assert ds.attrs["Conventions"] == "CF-1.8"
        assert ds.attrs["ini_file"] == "deciduous_forest_normal.ini"
        assert ds.attrs["epc_file"] == "deciduous_forest.epc"
        assert ds.attrs["met_file"] == "../data/oakridge_2000-2010.mtc"
        np.testing.assert_array_equal(ds.daily_gpp.values, normal.daily["daily_gpp"].to_numpy())
        np.testing.assert_allclose(ds.gpp.values, normal.daily["daily_gpp"].to_numpy() / 86400, rtol=1e-6)
        np.testing.assert_array_equal(ds.yday.values[:3], [0, 1, 2])
        # Beside the time axis, the real date of each day's weather record:
        # the index of read_run, day for day.
        assert ds.date.values[59] == 20000229 and ds.date.values[365 * 4 + 364] == 20041230
        assert list(ds.date.values) == [int(x.strftime("%Y%m%d")) for x in normal.daily.index]
        # The directions CMIP gives the fluxes.
        assert ds.npp.attrs["positive"] == "down"
        assert "positive" not in ds.gpp.attrs
    with xr.open_dataset(exported / "deciduous_forest_normal_monthly.nc") as ds:
        assert ds.daily_gpp.attrs["cell_methods"] == "time: mean"
        b = ds.time_bnds.values[1]
        assert (b[0], b[1]) == (cftime.DatetimeNoLeap(2000, 2, 1), cftime.DatetimeNoLeap(2000, 3, 1))
        # Monthly means weighted by the month lengths give the annual mean.
        weights = ds.time_bnds.diff("bnds").squeeze().astype("timedelta64[s]").astype(float)
        yearly = (ds.daily_gpp * weights).groupby("time.year").sum() / weights.groupby("time.year").sum()
        np.testing.assert_allclose(yearly.values, normal.annual_avg["daily_gpp"].to_numpy(), rtol=1e-5)


def test_csv_round_trip_gives_the_binary_values(exported, normal):
    csv = pd.read_csv(exported / "deciduous_forest_normal_daily.csv", header=[0, 1])
    names = [n for n, _ in csv.columns]
    units = dict(csv.columns)
    assert names[:4] == ["year", "yday", "doy", "date"]
    assert units["daily_gpp"] == "kg m-2 d-1"
    # The weather record of 29 February 2000, the 60th day of its year.
    assert csv[("date", "-")].iloc[59] == "2000-02-29"
    assert (csv[("doy", "-")] == csv[("yday", "-")] + 1).all()
    assert list(pd.to_datetime(csv[("date", "-")])) == list(normal.daily.index)
    for name in normal.daily.columns:
        col = csv[(name, normal.units(name))].to_numpy().astype("float32")
        np.testing.assert_array_equal(col, normal.daily[name].to_numpy())
    annual = pd.read_csv(exported / "deciduous_forest_normal_annual.csv", skiprows=[1], index_col="year")
    np.testing.assert_array_equal(annual.to_numpy().astype("float32"), normal.annual.to_numpy())


def test_spinup_netcdf_counts_spinup_years_from_one(example, tmp_path):
    files = pointvesk.export_run(os.path.join(example, "deciduous_forest_spinup.ini"), tmp_path, fmt="netcdf")
    assert [os.path.basename(f) for f in files] == ["deciduous_forest_spinup_annual.nc"]
    with xr.open_dataset(files[0]) as ds:
        assert ds.attrs["run_type"] == "spinup"
        assert ds.indexes["time"][0].year == 1
        assert int(ds.year[-1]) == ds.sizes["time"]
        assert ds.cSoil.attrs["units"] == "kg m-2"
        assert "gpp" not in ds  # end-of-year values: no flux aliases
