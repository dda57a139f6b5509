"""A run in memory as an xarray Dataset laid out as the daily NetCDF file of
pointvesk-export: the same names, units, attributes, time axis and dates."""

from __future__ import annotations

import ctypes
from typing import Dict, List, NamedTuple

import numpy as np

from . import dates
from ._library import decode

YEAR_DAYS = dates.YEAR_DAYS


class AliasInfo(NamedTuple):
    """A benchmarking alias (CMIP land-table name) of the library."""

    name: str
    unit: str
    standard_name: str
    positive: str
    long_name: str
    flux: bool


def alias_table(lib) -> List[AliasInfo]:
    """The library's benchmarking aliases, in their order."""
    out = []
    fields = [ctypes.c_char_p() for _ in range(5)]
    flux = ctypes.c_int()
    for i in range(lib.pv_alias_count()):
        lib.pv_alias_info(i, *(ctypes.byref(f) for f in fields), ctypes.byref(flux))
        out.append(AliasInfo(*(decode(f.value) for f in fields), bool(flux.value)))
    return out


def _time_coords(year, yday, spinup, rule):
    """The noleap time axis of the export (the middle of each model day, in
    days since 1 January of the first year, decoded to cftime dates), its
    bounds, and the YYYYMMDD date of each day's weather record."""
    import cftime

    month, mday = dates.model_month_day(yday)
    start = [cftime.DatetimeNoLeap(int(y), int(m), int(d)) for y, m, d in zip(year, month, mday)]
    noon = [t.replace(hour=12) for t in start]
    one_day = cftime.DatetimeNoLeap(2001, 1, 2) - cftime.DatetimeNoLeap(2001, 1, 1)
    bounds = np.array([[t, t + one_day] for t in start], dtype=object).reshape(len(start), 2)
    rm, rd = (month, mday) if spinup else dates.met_record_date(year, yday, rule)
    real = (np.asarray(year) * 10000 + rm * 100 + rd).astype(np.int32)
    return np.array(noon, dtype=object), bounds, real


def run_dataset(model, run, aliases: bool = True):
    """The Dataset of a run made by model (see Model.run_dataset)."""
    import xarray as xr

    from .model import PHASE_SPINUP, output_table

    lib = model._lib
    table = output_table()
    n = len(run.year)
    spinup = bool(n) and bool((run.phase == PHASE_SPINUP).all())
    rule = model.met_calendar
    time, bounds, real = _time_coords(run.year, run.yday, spinup, rule)

    data: Dict[str, tuple] = {
        "time_bnds": (("time", "bnds"), bounds),
        "year": ("time", run.year.astype(np.int32), {
            "long_name": "spinup year (1: the first spinup year)" if spinup else "calendar year", "units": "1"}),
        "yday": ("time", run.yday.astype(np.int32),
                 {"long_name": "day of the year, 0 to 364 (as in the INI file)", "units": "1"}),
        "date": ("time", real, {
            "long_name": "date of the day's weather record as YYYYMMDD", "units": "1",
            "comment": "spinup years are no calendar years: dated by the model's 365-day table" if spinup else
            "real dates by the weather file's leap-year rule ({}): {}".format(
                rule, "a leap year keeps 29 February and has no 31 December" if rule == dates.DAYMET else
                "a leap year has no 29 February")}),
    }
    seen = set()
    for k, code in enumerate(run.codes):
        info = table[code]
        if info.name in seen:  # a code requested twice is one variable
            continue
        seen.add(info.name)
        data[info.name] = ("time", run.values[:, k], {
            "long_name": info.description, "units": info.unit, "output_code": np.int32(code),
            "model_variable": info.field})

    if aliases:
        for a in alias_table(lib):
            if a.name not in run.aliases:
                continue
            values, source = run.aliases[a.name]
            attrs = {"long_name": a.long_name, "units": a.unit}
            if a.standard_name:
                attrs["standard_name"] = a.standard_name
            if a.positive:
                attrs["positive"] = a.positive
            attrs["comment"] = "benchmarking alias: " + source
            data[a.name] = ("time", values, attrs)

    lat, elev, lon = (ctypes.c_double() for _ in range(3))
    lib.pv_case_number(model._base, b"latitude", ctypes.byref(lat))
    lib.pv_case_number(model._base, b"elevation", ctypes.byref(elev))
    has_lon = lib.pv_case_number(model._base, b"longitude", ctypes.byref(lon)) == 0 and np.isfinite(lon.value)
    coords = {
        "time": ("time", time, {"standard_name": "time", "long_name": "time", "axis": "T", "bounds": "time_bnds"}),
        "lat": ((), lat.value, {"standard_name": "latitude", "long_name": "latitude of the site",
                                "units": "degrees_north"}),
    }
    if has_lon:
        coords["lon"] = ((), lon.value, {"standard_name": "longitude", "long_name": "longitude of the site",
                                         "units": "degrees_east"})
    coords["elevation"] = ((), elev.value, {"standard_name": "surface_altitude",
                                            "long_name": "elevation of the site above sea level", "units": "m"})
    coords["site"] = ((), decode(lib.pv_case_text(model._base, b"prefix")),
                      {"cf_role": "timeseries_id", "long_name": "output prefix of the run"})
    ds = xr.Dataset({k: v for k, v in data.items()}, coords=coords)
    version = decode(lib.pv_version())
    ds.attrs = {
        "Conventions": "CF-1.8",
        "title": model.title or "pointvesk run",
        "summary": "pointvesk run, daily values{}, made in memory".format(" of every spinup year" if spinup else ""),
        "source": "pointvesk " + version,
        "program_version": version,
        "ini_file": model.ini,
        "epc_file": decode(lib.pv_case_text(model._base, b"epc_file")),
        "met_file": decode(lib.pv_case_text(model._base, b"met_file")),
        "run_type": model.run_type,
        "output_kind": "daily",
        "featureType": "timeSeries",
        "met_calendar": model.met_calendar,
    }
    return ds
