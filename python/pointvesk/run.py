"""A run's binary outputs as dated pandas DataFrames, with names and units."""

import os

import numpy as np
import pandas as pd

from .dates import DAYMET, YEAR_DAYS, date_index, daily_index
from .exporter import describe_run
from .text import read_annual_text, read_log_results

KINDS = ("daily", "monthly", "annual_avg", "annual")


def _dates(kind, first_year, records, spinup, rule=DAYMET):
    """The index of an output: the date of the day's weather record (daily,
    see dates.daily_index), the first day of the model's month (monthly) or
    the year (annual files). The years of a spinup are numbered from 1."""
    i = np.arange(records)
    if kind in ("annual_avg", "annual"):
        return pd.Index(first_year + i, name="year")
    if kind == "daily":
        if records % YEAR_DAYS == 0:  # whole years: no division a day
            years = records // YEAR_DAYS
            return daily_index(np.repeat(first_year + np.arange(years), YEAR_DAYS),
                               np.tile(np.arange(YEAR_DAYS), years), spinup, rule)
        return daily_index(first_year + i // YEAR_DAYS, i % YEAR_DAYS, spinup, rule)
    return date_index(first_year + i // 12, i % 12 + 1, np.ones_like(i), noleap=spinup)


def _check_finite(values, output, first_year):
    """The model writes finite values only: a value that is not is a damaged file."""
    # A sum is finite when every value is (and then mostly is): a quick pass
    # first, the values one by one only when it is not.
    with np.errstate(over="ignore", invalid="ignore"):
        if np.isfinite(values.sum()):
            return
    bad = ~np.isfinite(values)
    if bad.any():
        record, k = (int(x) for x in np.argwhere(bad)[0])
        per_year = output["records_per_year"]
        where = "record {}, year {}".format(record + 1, first_year + record // per_year)
        if per_year == YEAR_DAYS:
            where += ", day {} (yday {})".format(record % per_year + 1, record % per_year)
        elif per_year == 12:
            where += ", month {}".format(record % per_year + 1)
        v = output["variables"][k]
        raise ValueError("{} holds the value {} for {} (code {}) in {}: the file is damaged".format(
            output["file"], values[record, k], v.get("name", "?"), v["code"], where))


def _frame(output, first_year, spinup, rule=DAYMET):
    variables = output["variables"]
    values = np.fromfile(output["file"], dtype="<f4")
    nvar = len(variables)
    if values.size != nvar * output["records"]:
        raise ValueError("{} holds {} values, not {} records of {}".format(output["file"], values.size,
                                                                          output["records"], nvar))
    values = values.reshape(output["records"], nvar)
    _check_finite(values, output, first_year)
    keep = []
    seen = set()
    for k, v in enumerate(variables):
        if v["name"] not in seen:  # a code listed twice is the same variable
            seen.add(v["name"])
            keep.append(k)
    if len(keep) < nvar:
        values = values[:, keep]
    frame = pd.DataFrame(values, columns=[variables[k]["name"] for k in keep], copy=False,
                         index=_dates(output["kind"], first_year, output["records"], spinup, rule))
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
        self.met_calendar = description.get("met_calendar", DAYMET)
        self.daily = self.monthly = self.annual_avg = self.annual = None
        for output in description["outputs"]:
            setattr(self, output["kind"], _frame(output, self.first_year, self.spinup, self.met_calendar))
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
