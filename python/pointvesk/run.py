"""A run's binary outputs as dated pandas DataFrames, with names and units."""

import os

import numpy as np
import pandas as pd

from .dates import YEAR_DAYS, leap_year
from .exporter import describe_run
from .text import read_annual_text, read_log_results

KINDS = ("daily", "monthly", "annual_avg", "annual")


# The dates a pandas DatetimeIndex holds (nanoseconds since 1970).
_PANDAS_FIRST = np.datetime64("1677-09-22", "D")
_PANDAS_LAST = np.datetime64("2262-04-11", "D")


def _dates(kind, first_year, records, spinup):
    """The index of an output: the day (daily), the first day of the month
    (monthly) or the year (annual files). The 365-day calendar of the model
    has no 29 February, so its days are ordinary dates, held as a
    DatetimeIndex, or as a PeriodIndex of days (or months) for a run reaching
    beyond pandas' dates (before 1678 or after 2261). The years of a spinup
    (numbered from 1) use a cftime index in the model's calendar."""
    if kind in ("annual_avg", "annual"):
        return pd.Index(first_year + np.arange(records), name="year")
    i = np.arange(records)
    daily = kind == "daily"
    if spinup:
        import xarray as xr

        return xr.CFTimeIndex(xr.cftime_range(start="{:04d}-01-01".format(first_year), periods=records,
                                              freq="D" if daily else "MS", calendar="noleap"), name="date")
    # Ordinary dates, worked out on arrays: the first of January (or of the
    # month) of each record's year, and the day in it, which skips 29
    # February in a leap year.
    if daily:
        # A year at a time: its first of January plus the day's offset in a
        # common or a leap year (a day on from 1 March).
        years = first_year + np.arange((records + YEAR_DAYS - 1) // YEAR_DAYS)
        jan1 = (years - 1970).astype("datetime64[Y]").astype("datetime64[D]").astype(np.int64)
        offset = np.arange(YEAR_DAYS)
        shift = np.where(leap_year(years)[:, None], offset + (offset >= 59), offset)
        days = (jan1[:, None] + shift).ravel()[:records].astype("datetime64[D]")
    else:
        days = ((first_year - 1970) * 12 + i).astype("datetime64[M]").astype("datetime64[D]")
    if records == 0 or (days[0] >= _PANDAS_FIRST and days[-1] <= _PANDAS_LAST):
        return pd.DatetimeIndex(days.astype("datetime64[ns]"), name="date")
    if daily:
        return pd.PeriodIndex(ordinal=days.astype(np.int64), freq="D", name="date")
    return pd.PeriodIndex(ordinal=(first_year - 1970) * 12 + i, freq="M", name="date")


def _frame(output, first_year, spinup):
    variables = output["variables"]
    values = np.fromfile(output["file"], dtype="<f4")
    nvar = len(variables)
    if values.size != nvar * output["records"]:
        raise ValueError("{} holds {} values, not {} records of {}".format(output["file"], values.size,
                                                                          output["records"], nvar))
    values = values.reshape(output["records"], nvar)
    keep = []
    seen = set()
    for k, v in enumerate(variables):
        if v["name"] not in seen:  # a code listed twice is the same variable
            seen.add(v["name"])
            keep.append(k)
    if len(keep) < nvar:
        values = values[:, keep]
    frame = pd.DataFrame(values, columns=[variables[k]["name"] for k in keep], copy=False,
                         index=_dates(output["kind"], first_year, output["records"], spinup))
    frame.attrs = {
        "kind": output["kind"],
        "file": output["file"],
        "units": {variables[k]["name"]: variables[k]["unit"] for k in keep},
        "long_names": {variables[k]["name"]: variables[k]["description"] for k in keep},
        "codes": {variables[k]["name"]: variables[k]["code"] for k in keep},
    }
    return frame


class Run:
    """The outputs of one run. `daily`, `monthly`, `annual_avg` and `annual`
    are DataFrames (None when the run did not write that file), one column
    per variable in the model's units; `annual_text` is the annual text file
    and `log` the results blocks of the log (see read_annual_text and
    read_log_results).

    >>> run = read_run("deciduous_forest_normal.ini")
    >>> run.daily["proj_lai"].groupby(run.daily.index.year).max()
    """

    def __init__(self, description):
        self.description = description
        self.ini = description["ini"]
        self.title = description["title"]
        self.spinup = description["run_type"] == "spinup"
        self.first_year = description["first_year"]
        self.years = description["years"]
        self.latitude = description["latitude"]
        self.elevation = description["elevation"]
        self.daily = self.monthly = self.annual_avg = self.annual = None
        for output in description["outputs"]:
            setattr(self, output["kind"], _frame(output, self.first_year, self.spinup))
        ann = description["annual_text_file"]
        self.annual_text = read_annual_text(ann) if os.path.exists(ann) else None
        self.log = read_log_results(description["log_file"])

    def frames(self):
        """The output DataFrames the run has, by kind."""
        return {k: getattr(self, k) for k in KINDS if getattr(self, k) is not None}

    def units(self, name):
        """The unit (UDUNITS syntax) of a variable of any output."""
        for frame in self.frames().values():
            if name in frame.attrs["units"]:
                return frame.attrs["units"][name]
        raise KeyError(name)

    def long_name(self, name):
        """The description of a variable of any output."""
        for frame in self.frames().values():
            if name in frame.attrs["long_names"]:
                return frame.attrs["long_names"][name]
        raise KeyError(name)

    def dataset(self, kind="daily"):
        """One output as an xarray Dataset, each variable with its units,
        long name and output code.

        >>> read_run("deciduous_forest_normal.ini").dataset("monthly").daily_gpp.attrs["units"]
        'kg m-2 d-1'
        """
        import xarray as xr

        frame = self.frames().get(kind)
        if frame is None:
            raise KeyError("the run has no {} output (it has: {})".format(kind, ", ".join(self.frames())))
        dim = frame.index.name
        ds = xr.Dataset({name: (dim, frame[name].to_numpy()) for name in frame.columns},
                        coords={dim: frame.index})
        for name in frame.columns:
            ds[name].attrs = {"units": frame.attrs["units"][name], "long_name": frame.attrs["long_names"][name],
                              "output_code": frame.attrs["codes"][name]}
        ds.attrs = {"title": self.title, "ini_file": self.ini, "run_type": "spinup" if self.spinup else "normal",
                    "latitude": self.latitude, "elevation": self.elevation}
        return ds

    def __repr__(self):
        kinds = ", ".join("{} {}x{}".format(k, *f.shape) for k, f in self.frames().items())
        return "<pointvesk.Run {} ({} run, {} years from {}): {}>".format(
            os.path.basename(self.ini), "spinup" if self.spinup else "normal", self.years, self.first_year, kinds)


def read_run(ini_path, exporter=None):
    """Reads every output of the finished run of `ini_path`.

    The run is located with pointvesk-export (see find_exporter), which
    refuses a run that failed or whose files do not match its INI file
    (ExportError).

    >>> run = read_run("examples/deciduous_forest/deciduous_forest_normal.ini")
    >>> run.daily.loc["2005-07", "daily_gpp"].mean()
    """
    return Run(describe_run(ini_path, exporter))
