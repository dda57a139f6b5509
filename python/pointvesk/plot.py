"""A PNG report of a run.

    /usr/bin/python3 -m pointvesk.plot RUN.ini [-o report.png] [--observations OBS.csv]

A normal run: daily GPP and NEE, evapotranspiration, leaf area index and
soil water, and yearly bars of GPP, NPP and evapotranspiration. A spinup
run: soil carbon (and vegetation carbon) over the spinup years. A quantity
the run did not write is noted in its panel. The report goes to
<prefix>_report.png beside the run's outputs unless -o names another file.
With --observations, a tower's daily observation file (as pointvesk-met
fluxnet writes it: year, yday or doy from 1, GPP, NEE, ET in gC m-2 d-1 and
mm d-1) is drawn over the daily panels of a normal run, each observed day
on the model's day of the same year and day of the year.
"""

import argparse
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pandas as pd  # noqa: E402

from .dates import axis_values  # noqa: E402
from .exporter import ExportError  # noqa: E402
from .run import read_run  # noqa: E402

LABELS = {"daily_gpp": "GPP", "daily_nee": "NEE"}
# The tower's column of a model variable; the observation file's units are
# those of the plotted daily panels.
OBSERVED = {"daily_gpp": "GPP", "daily_nee": "NEE", "evapotransp": "ET"}
# Daily panels: variables, factor to the plotted unit, plotted unit, title.
DAILY = [
    (("daily_gpp", "daily_nee"), 1000.0, "gC m-2 d-1", "GPP and NEE (NEE > 0: source)"),
    (("evapotransp",), 1.0, "mm d-1", "evapotranspiration"),
    (("proj_lai",), 1.0, "m2 m-2", "leaf area index (projected)"),
    (("soilw_SUM",), 1.0, "mm", "soil water of the seven layers (0-10 m)"),
]
YEARLY = [("daily_gpp", 1000.0, "GPP (gC m-2)"), ("daily_npp", 1000.0, "NPP (gC m-2)"),
          ("evapotransp", 1.0, "ET (mm)")]


def _missing(ax, what):
    ax.text(0.5, 0.5, "{}:\nnot among the daily outputs of this run".format(what), ha="center", va="center",
            transform=ax.transAxes, color="0.4")
    ax.set_xticks([])
    ax.set_yticks([])


def read_observations(path, run):
    """The observation file's columns on the run's daily index: observed day
    (year, day of the year from 1) at the model's day of the same year and
    day (the 365-day calendar of the met files); days outside the run are
    left out."""
    import numpy as np
    import pandas as pd

    obs = pd.read_csv(path)
    day = "doy" if "doy" in obs.columns else "yday"
    if "year" not in obs.columns or day not in obs.columns:
        raise ValueError("{}: no columns year and yday (or doy)".format(path))
    if run.daily is None:
        return None
    position = (obs["year"].to_numpy() - run.first_year) * 365 + obs[day].to_numpy() - 1
    inside = (position >= 0) & (position < len(run.daily.index))
    columns = [c for c in OBSERVED.values() if c in obs.columns]
    frame = obs.loc[inside, columns]
    frame.index = run.daily.index[np.asarray(position[inside], dtype=int)]
    return frame


def _normal_report(run, fig, observations=None):
    daily = run.daily
    axes = fig.subplots(len(DAILY) + 1, 1, sharex=False)
    # Dates past pandas' range (2262) are cftime dates: drawn at decimal years.
    x = axis_values(daily.index) if daily is not None else None
    decimal_years = x is not None and not isinstance(x, pd.DatetimeIndex)
    for ax, (names, factor, unit, label) in zip(axes, DAILY):
        present = [n for n in names if daily is not None and n in daily]
        if not present:
            _missing(ax, label)
            continue
        for n in present:
            line, = ax.plot(x, daily[n] * factor, lw=0.6, label=LABELS.get(n, n))
            column = OBSERVED.get(n)
            if observations is not None and column in observations:
                seen = observations[column].dropna()
                ax.plot(axis_values(seen.index), seen, ".", ms=1.5, color=line.get_color(), alpha=0.6,
                        label="{} (tower)".format(LABELS.get(n, column)))
        if len(present) > 1 or observations is not None:
            if len(present) > 1:
                ax.axhline(0, color="0.6", lw=0.5)
            ax.legend(loc="upper left", fontsize=7, ncol=2 * len(present))
        ax.set_ylabel(unit)
        ax.set_title(label, fontsize=9, loc="left")
        ax.margins(x=0)
        if decimal_years:
            ax.set_xlabel("year", fontsize=8)

    ax = axes[-1]
    present = [(n, f, l) for n, f, l in YEARLY if daily is not None and n in daily]
    if not present:
        _missing(ax, "yearly GPP, NPP and ET")
        return
    sums = daily.groupby(daily.index.year).sum()
    years = sums.index.to_numpy()
    width = 0.8 / len(present)
    top = 0.0
    for k, (n, f, label) in enumerate(present):
        ax.bar(years + (k - (len(present) - 1) / 2) * width, sums[n] * f, width=width, label=label)
        top = max(top, float((sums[n] * f).max()))
    if top > 0:
        ax.set_ylim(top=1.3 * top)
    ax.set_xticks(years)
    ax.tick_params(axis="x", labelsize=7)
    ax.set_title("yearly sums", fontsize=9, loc="left")
    ax.set_ylabel("g m-2 or mm")
    ax.legend(loc="upper left", fontsize=7, ncol=len(present))


def _spinup_series(run, name):
    """One value per spinup year: the end-of-year value of the annual file,
    else the annual average."""
    for frame in (run.annual, run.annual_avg):
        if frame is not None and name in frame:
            return frame[name]
    for frame in (run.monthly, run.daily):
        if frame is not None and name in frame:
            return frame[name].groupby([d.year for d in frame.index]).mean()
    return None


def _spinup_report(run, fig):
    axes = fig.subplots(2, 1, sharex=True)
    for ax, (name, label) in zip(axes, [("soilc", "soil organic matter carbon"), ("vegc", "vegetation carbon")]):
        series = _spinup_series(run, name)
        if series is None:
            _missing(ax, label)
            continue
        ax.plot(series.index, series, lw=1.0)
        ax.set_ylabel("kgC m-2")
        ax.set_title(label, fontsize=9, loc="left")
        ax.margins(x=0)
    axes[-1].set_xlabel("spinup year")


def report(run, path, observations=None):
    """Writes the report of `run` (a pointvesk.Run) to the PNG file `path`;
    `observations` (read_observations) are drawn over the daily panels."""
    fig = plt.figure(figsize=(10, 12) if not run.spinup else (10, 6), layout="constrained")
    if run.spinup:
        _spinup_report(run, fig)
        what = "spinup over {} years".format(run.years)
    else:
        _normal_report(run, fig, observations)
        what = "{}-{}".format(run.first_year, run.first_year + run.years - 1)
    fig.suptitle("{}\n{}, {}".format(run.title, os.path.basename(run.ini), what), fontsize=10)
    fig.savefig(path, dpi=100)
    plt.close(fig)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m pointvesk.plot", description="Writes a PNG report of a run.")
    parser.add_argument("ini", help="INI file of the finished run")
    parser.add_argument("-o", "--output", help="PNG file (default: <prefix>_report.png beside the outputs)")
    parser.add_argument("--exporter", help="the pointvesk-export program (default: see pointvesk.find_exporter)")
    parser.add_argument("--observations", help="a tower's daily observation file drawn over the daily panels")
    args = parser.parse_args(argv)
    try:
        run = read_run(args.ini, exporter=args.exporter)
    except ExportError as e:
        print(e, file=sys.stderr)
        return 1
    observations = None
    if args.observations:
        try:
            observations = read_observations(args.observations, run)
        except (OSError, ValueError, KeyError) as e:
            print("{}: {}".format(args.observations, e), file=sys.stderr)
            return 1
    path = args.output
    if path is None:
        folder = os.path.dirname(run.description["log_file"])
        path = os.path.join(folder, os.path.basename(run.description["prefix"]) + "_report.png")
    report(run, path, observations)
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
