"""A run's binary outputs as dated pandas DataFrames, with names and units."""

import os

import numpy as np
import pandas as pd

from .dates import YEAR_DAYS, model_month_day
from .exporter import describe_run
from .text import read_annual_text, read_log_results

KINDS = ("daily", "monthly", "annual_avg", "annual")


def _dates(kind, first_year, records, spinup):
    """The index of an output: the day (daily), the first day of the month
    (monthly) or the year (annual files). The 365-day calendar of the model
    has no 29 February, so its days are ordinary dates; the years of a
    spinup (numbered from 1) are outside pandas' date range and use a
    cftime index in the same calendar."""
    i = np.arange(records)
    if kind in ("annual_avg", "annual"):
        return pd.Index(first_year + i, name="year")
    if kind == "daily":
        year = first_year + i // YEAR_DAYS
        month, day = model_month_day(i % YEAR_DAYS)
    else:
        year, month, day = first_year + i // 12, i % 12 + 1, np.ones_like(i)
    if spinup:
        import cftime
        import xarray as xr

        return xr.CFTimeIndex([cftime.DatetimeNoLeap(int(y), int(m), int(d)) for y, m, d in zip(year, month, day)],
                              name="date")
    return pd.DatetimeIndex(pd.to_datetime(dict(year=year, month=month, day=day)), name="date")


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
    frame = pd.DataFrame(values[:, keep], columns=[variables[k]["name"] for k in keep],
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
