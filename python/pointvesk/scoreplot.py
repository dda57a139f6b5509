"""Figures of the scores against flux towers.

    /usr/bin/python3 -m pointvesk.scoreplot site PAIRS.csv REPORT.png [--title TEXT]
    /usr/bin/python3 -m pointvesk.scoreplot sites SCORES.csv SUMMARY.png [--title TEXT]

`site` draws, for every variable of a daily comparison file (as
pointvesk-score --pairs writes it: year,doy,SW_IN,TA,VPD,<V>_obs,<V>_model,
...), the daily series of model and tower, their mean seasonal cycle over
the compared days and a scatter of the compared days. `sites` draws the
scoreboard of pointvesk-sites: per variable and site the daily normalised
mean error of the model beside the two regressions on the weather, and the
annual means of model and tower.
"""

import argparse
import os
import sys
import tempfile

import matplotlib
import matplotlib.dates

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

from .dates import DAYMET, axis_values, date_index, met_record_date, model_month_day  # noqa: E402

UNITS = {"GPP": "gC m-2 d-1", "NEE": "gC m-2 d-1", "ET": "mm d-1", "RECO": "gC m-2 d-1"}


def _save(fig, path):
    """Writes the figure under a temporary name renamed to `path` once complete."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix=os.path.basename(path) + ".tmp-", suffix=".png", dir=folder)
    os.close(fd)
    try:
        fig.savefig(tmp, dpi=100)
        os.replace(tmp, path)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)
    plt.close(fig)


def read_pairs(path):
    """The daily comparison file as a frame indexed by date, and its variables."""
    frame = pd.read_csv(path)
    for column in ("year", "doy"):
        if column not in frame.columns:
            raise ValueError("no column {}".format(column))
    names = [c[:-4] for c in frame.columns if c.endswith("_obs")]
    # Real dates of the met file's days (the Daymet rule of pointvesk-met's
    # files), cftime dates past pandas' last year (2262); the months of the
    # scores are those of the model's year.
    year, doy = frame["year"].to_numpy(), frame["doy"].to_numpy()
    if len(frame) == 0:
        raise ValueError("no days")
    if not np.issubdtype(year.dtype, np.integer):
        raise ValueError("the column year holds a value that is not a whole number")
    bad = ~np.isin(doy, np.arange(1, 366))
    if bad.any():
        row = int(np.argmax(bad))
        raise ValueError("line {}: doy {!r} is not a day of the 365-day year (1-365)".format(row + 2, doy[row]))
    yday = doy.astype(int) - 1
    month, day = met_record_date(year, yday, DAYMET)
    frame.index = date_index(year, month, day)
    frame["month"] = model_month_day(yday)[0]
    return frame, names


def site_report(pairs_path, out, title=None):
    frame, names = read_pairs(pairs_path)
    x = axis_values(frame.index)  # decimal years for cftime dates
    fig, axes = plt.subplots(len(names), 3, figsize=(14, 3.2 * len(names)), squeeze=False,
                             gridspec_kw={"width_ratios": [3, 1.3, 1.3]}, layout="constrained")
    for row, name in zip(axes, names):
        obs, mod = frame[name + "_obs"], frame[name + "_model"]
        unit = UNITS.get(name, "")
        compared = obs.notna()
        ax = row[0]
        ax.plot(x, mod, lw=0.7, color="tab:blue", label="model")
        ax.plot(x[compared.to_numpy()], obs[compared], ".", ms=2, color="k", label="tower")
        ax.set_ylabel("{} ({})".format(name, unit))
        ax.set_title("{}: daily values".format(name), fontsize=9, loc="left")
        ax.legend(loc="upper left", fontsize=7, ncol=2)
        ax.margins(x=0)
        if isinstance(x, pd.DatetimeIndex):
            locator = matplotlib.dates.AutoDateLocator(maxticks=8)
            ax.xaxis.set_major_locator(locator)
            ax.xaxis.set_major_formatter(matplotlib.dates.ConciseDateFormatter(locator))
        else:
            ax.set_xlabel("year")

        ax = row[1]
        cycle = frame[compared].groupby("month")[[name + "_obs", name + "_model"]].mean()
        ax.plot(cycle.index, cycle[name + "_obs"], "o-", color="k", ms=3, label="tower")
        ax.plot(cycle.index, cycle[name + "_model"], "o-", color="tab:blue", ms=3, label="model")
        ax.set_xticks(range(1, 13))
        ax.set_xlabel("month")
        ax.set_title("mean seasonal cycle", fontsize=9, loc="left")
        ax.legend(fontsize=7)

        ax = row[2]
        o, m = obs[compared].to_numpy(), mod[compared].to_numpy()
        ax.plot(o, m, ".", ms=2, color="tab:blue")
        if len(o):
            lo, hi = float(min(o.min(), m.min())), float(max(o.max(), m.max()))
            ax.plot([lo, hi], [lo, hi], color="0.5", lw=0.8)
        r = np.corrcoef(o, m)[0, 1] if len(o) > 1 and o.std() > 0 and m.std() > 0 else float("nan")
        ax.set_title("daily, r = {:.2f}, n = {}".format(r, len(o)), fontsize=9, loc="left")
        ax.set_xlabel("tower")
        ax.set_ylabel("model")
    if title:
        fig.suptitle(title, fontsize=10)
    _save(fig, out)


def sites_summary(scores_path, out, title=None):
    scores = pd.read_csv(scores_path, keep_default_na=False, na_values=[""])
    scores = scores[scores["status"] == "ok"]
    variables = [v for v in ("GPP", "ET", "NEE") if v in set(scores["variable"])]
    variables += sorted(set(scores["variable"]) - set(variables))
    if not variables:
        fig = plt.figure(figsize=(6, 2))
        fig.text(0.5, 0.5, "no site has scores", ha="center", va="center")
        _save(fig, out)
        return
    fig, axes = plt.subplots(len(variables), 2, figsize=(12, 3.2 * len(variables)), squeeze=False,
                             layout="constrained")
    for row, name in zip(axes, variables):
        daily = scores[(scores["variable"] == name) & (scores["scale"] == "daily")]
        annual = scores[(scores["variable"] == name) & (scores["scale"] == "annual")]
        sites = list(daily["site"])
        x = np.arange(len(sites))
        ax = row[0]
        for k, (column, label) in enumerate([("nme", "model"), ("nme_1lin", "1lin"), ("nme_3lin", "3lin")]):
            ax.bar(x + (k - 1) * 0.27, daily[column], width=0.27, label=label)
        ax.axhline(1.0, color="0.5", lw=0.8)
        ax.set_xticks(x, sites)
        ax.set_ylabel("NME")
        ax.set_title("{}: daily normalised mean error (lower is better)".format(name), fontsize=9, loc="left")
        ax.legend(fontsize=7, ncol=3)
        ax = row[1]
        sites_a = list(annual["site"])
        xa = np.arange(len(sites_a))
        ax.bar(xa - 0.2, annual["obs_mean"] * 365, width=0.4, color="k", label="tower")
        ax.bar(xa + 0.2, annual["model_mean"] * 365, width=0.4, color="tab:blue", label="model")
        ax.axhline(0.0, color="0.5", lw=0.5)
        ax.set_xticks(xa, sites_a)
        ax.set_ylabel("{} per year".format(UNITS.get(name, "").replace(" d-1", "")))
        ax.set_title("{}: annual mean of the compared years".format(name), fontsize=9, loc="left")
        ax.legend(fontsize=7)
    if title:
        fig.suptitle(title, fontsize=10)
    _save(fig, out)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m pointvesk.scoreplot", description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="what", required=True)
    p = sub.add_parser("site", help="model against tower of one run")
    p.add_argument("pairs")
    p.add_argument("out")
    p.add_argument("--title")
    p = sub.add_parser("sites", help="the scoreboard of many sites")
    p.add_argument("scores")
    p.add_argument("out")
    p.add_argument("--title")
    args = parser.parse_args(argv)
    source = args.pairs if args.what == "site" else args.scores
    try:
        if args.what == "site":
            site_report(args.pairs, args.out, args.title)
        else:
            sites_summary(args.scores, args.out, args.title)
    except (OSError, ValueError, KeyError, pd.errors.ParserError) as e:
        print("{}: {}".format(source, e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
