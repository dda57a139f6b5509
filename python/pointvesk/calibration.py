"""Reading and plotting the files of pointvesk-calibrate.

    /usr/bin/python3 -m pointvesk.calibration POSTERIOR.csv [--band BAND.csv] [-o figure.png]

The figure has, for each calibrated parameter, the traces of the chains
and the histogram of the pooled samples (with the 5, 50 and 95 %
quantiles), and, when a band file is given, each observed series with its
posterior-predictive band: the observations, the base case (before
calibration), the 5-95 % range of the model over the posterior samples and
the wider 5-95 % predictive range that adds the error model. Days held out
of the likelihood are shaded. The figure goes to POSTERIOR.png beside the
samples unless -o names another file.

    >>> from pointvesk.calibration import read_posterior, read_band, fit_scores
    >>> post = read_posterior("posterior.csv")     # one row per kept sample
    >>> band = read_band("band.csv")               # one row a day and series, with a date
    >>> fit_scores(band, "base")                   # bias, RMSE, NME, r per series and split
"""

import argparse
import os
import sys

import numpy as np
import pandas as pd

from .dates import DAYMET, axis_values, date_index, met_record_date

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

UNITS = {"GPP": "gC m-2 d-1", "NEE": "gC m-2 d-1", "ET": "mm d-1"}


def read_posterior(path):
    """The samples: columns chain, iteration, the parameters, loglik, logpost."""
    frame = pd.read_csv(path)
    if list(frame.columns[:2]) != ["chain", "iteration"] or list(frame.columns[-2:]) != ["loglik", "logpost"]:
        raise ValueError("{}: not a posterior file of pointvesk-calibrate".format(path))
    return frame


def parameters(posterior):
    """Names of the calibrated parameters of a posterior frame."""
    return list(posterior.columns[2:-2])


def read_band(path):
    """The band, with a date per row: model day doy (from 1) of its year,
    dated as its weather record under the Daymet rule of the met files
    pointvesk-met writes (in a leap year 29 February kept, 31 December
    dropped), as read_run dates a run's days. Dates are pandas timestamps,
    or cftime dates when a year lies beyond pandas' range (after 2261)."""
    band = pd.read_csv(path)
    month, day = met_record_date(band["year"], band["doy"] - 1, DAYMET)
    band["date"] = date_index(band["year"], month, day)
    return band


def fit_scores(band, column):
    """Bias, RMSE, normalised mean error and correlation of `column` (base
    or model_q50) against the observations, per series and for the days
    used by the likelihood and the held-out days. NME is sum |m - o| / sum
    |o - mean(o)| (Kelley et al., Biogeosciences 10, 2013)."""
    rows = []
    obs = band.dropna(subset=["observed", column])
    for series, g in obs.groupby("series", sort=False):
        for split, part in (("calibration", g[g["used"] == 1]), ("held out", g[g["used"] == 0])):
            if len(part) < 2:
                continue
            m, o = part[column].to_numpy(float), part["observed"].to_numpy(float)
            rows.append({"series": series, "days": split, "n": len(part), "bias": float(np.mean(m - o)),
                         "rmse": float(np.sqrt(np.mean((m - o) ** 2))),
                         "nme": float(np.sum(np.abs(m - o)) / np.sum(np.abs(o - o.mean()))),
                         "r": float(np.corrcoef(m, o)[0, 1]) if m.std() > 0 and o.std() > 0 else float("nan")})
    return pd.DataFrame(rows)


def plot(posterior, band, out):
    names = parameters(posterior)
    series = [] if band is None else list(dict.fromkeys(band["series"]))
    rows = len(names) + len(series)
    fig = plt.figure(figsize=(11, 2.2 * rows + 0.5))
    grid = fig.add_gridspec(rows, 4)
    for i, name in enumerate(names):
        trace = fig.add_subplot(grid[i, :3])
        for chain, g in posterior.groupby("chain"):
            trace.plot(g["iteration"], g[name], lw=0.5, label="chain {}".format(chain))
        trace.set_title(name, fontsize=9, loc="left")
        trace.margins(x=0)
        if i == 0:
            trace.legend(fontsize=7, ncol=8, loc="upper right")
        hist = fig.add_subplot(grid[i, 3])
        hist.hist(posterior[name], bins=40, color="0.55")
        for q in (0.05, 0.5, 0.95):
            hist.axvline(posterior[name].quantile(q), color="k", lw=0.8, ls="-" if q == 0.5 else ":")
        hist.set_yticks([])
        hist.tick_params(labelsize=7)
    for k, s in enumerate(series):
        ax = fig.add_subplot(grid[len(names) + k, :])
        g = band[band["series"] == s]
        t = axis_values(g["date"])
        held = axis_values(g["date"][g["used"] == 0])
        if len(held):
            ax.axvspan(held.min(), held.max(), color="0.92", label="held out")
        ax.fill_between(t, g["pred_q05"], g["pred_q95"], color="tab:blue", alpha=0.18, lw=0,
                        label="predictive 5-95 %")
        ax.fill_between(t, g["model_q05"], g["model_q95"], color="tab:blue", alpha=0.45, lw=0,
                        label="model 5-95 %")
        ax.plot(t, g["observed"], ".", ms=1.5, color="k", label="observed")
        ax.plot(t, g["base"], lw=0.6, color="tab:red", label="before calibration")
        ax.plot(t, g["model_q50"], lw=0.6, color="tab:blue", label="posterior median")
        ax.set_ylabel(UNITS.get(s, ""))
        ax.set_title(s, fontsize=9, loc="left")
        ax.margins(x=0)
        ax.legend(fontsize=7, ncol=6, loc="upper left")
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    plt.close(fig)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m pointvesk.calibration",
                                     description="Plots the samples and the predictive band of pointvesk-calibrate.")
    parser.add_argument("posterior")
    parser.add_argument("--band")
    parser.add_argument("-o", "--output")
    args = parser.parse_args(argv)
    try:
        posterior = read_posterior(args.posterior)
        band = read_band(args.band) if args.band else None
    except (OSError, ValueError, KeyError, pd.errors.ParserError) as e:
        print("Error: {}".format(e), file=sys.stderr)
        return 1
    out = args.output or os.path.splitext(args.posterior)[0] + ".png"
    plot(posterior, band, out)
    print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
