"""A Bayesian calibration with emcee, the model run in memory: three values
of the C3 grassland at the CN-Cng tower (Changling, China; 2008-2009 daily
GPP and ET of its FLUXNET file, benchmarks/data/CN-Cng/PROVENANCE.md).

The site is set up with pointvesk-met new-site and spun up once with the
program; every evaluation of the posterior is then one pointvesk.Model.run
of the normal run in memory (no file written), in threads of a pool (the
model runs without the GIL). docs/calibration-python.md shows its output.

    /usr/bin/python3 examples/calibration/emcee_cn_cng.py [--steps 2000] [--walkers 12] [--threads 4]

with PYTHONPATH=python (or the package installed) and the programs built in
build/.
"""

import argparse
import os
import subprocess
import time
from multiprocessing.pool import ThreadPool

import numpy as np
import pandas as pd

import emcee
import pointvesk

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOWER = os.path.join(REPO, "benchmarks", "data", "CN-Cng")

# The values calibrated, with uniform priors within the ranges of the
# literature for C3 grasslands (docs/plant-types.md).
PARAMS = ["gl_smax", "avg_proj_sla", "flnr"]
LOWER = np.array([0.002, 20.0, 0.05])
UPPER = np.array([0.010, 60.0, 0.20])
# The observation errors of daily values: GPP [gC m-2 d-1], ET [mm d-1].
SIGMA = {"GPP": 1.0, "ET": 0.5}


def set_up(folder, build):
    """The site's folder (new-site's default set-up) after its spinup."""
    site = os.path.join(folder, "cn_cng")
    os.makedirs(folder, exist_ok=True)
    if not os.path.exists(os.path.join(site, "cn_cng.restart")):
        subprocess.run([os.path.join(build, "pointvesk-met"), "new-site",
                        os.path.join(TOWER, "CN-Cng_2008-2009.mtc"), "--plant", "grassland", "--soil", "40,40",
                        "-o", site, "--force"], check=True, capture_output=True)
        subprocess.run([os.path.join(build, "pointvesk"), "cn_cng_spinup.ini"], cwd=site, check=True,
                       capture_output=True)
    return site


def observations(first_year):
    """The tower's days of good quality (qc >= 0.8) as model days."""
    obs = pd.read_csv(os.path.join(TOWER, "CN-Cng_2008-2009_obs.csv"))
    day = (obs["year"] - first_year) * 365 + obs["yday"] - 1  # the met file's days, 365 a year
    out = {}
    for var in SIGMA:
        good = obs[var + "_qc"] >= 0.8
        out[var] = (day[good].to_numpy(), obs.loc[good, var].to_numpy())
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--steps", type=int, default=2000)
    ap.add_argument("--walkers", type=int, default=12)
    ap.add_argument("--threads", type=int, default=4)
    ap.add_argument("--out", default=os.path.join(REPO, "build", "emcee-cn-cng"))
    ap.add_argument("--build", default=os.path.join(REPO, "build"))
    args = ap.parse_args()

    site = set_up(args.out, args.build)
    os.chdir(site)  # the INI file's names are relative to its folder
    model = pointvesk.Model("cn_cng_normal.ini")
    first = model.run("daily_gpp").index[0].year
    obs = observations(first)

    def simulate(theta):
        df = model.run(["daily_gpp", "evapotransp"], params=dict(zip(PARAMS, theta)))
        return {"GPP": df["daily_gpp"].to_numpy() * 1000.0, "ET": df["evapotransp"].to_numpy()}

    def log_prob(theta):
        if np.any(theta <= LOWER) or np.any(theta >= UPPER):
            return -np.inf
        sim = simulate(theta)
        return sum(-0.5 * np.sum(((sim[v][d] - y) / SIGMA[v]) ** 2) for v, (d, y) in obs.items())

    def rmse(theta):
        sim = simulate(theta)
        return {v: float(np.sqrt(np.mean((sim[v][d] - y) ** 2))) for v, (d, y) in obs.items()}

    default = np.array([model.get(p) for p in PARAMS])
    rng = np.random.default_rng(42)
    start = LOWER + (UPPER - LOWER) * rng.uniform(0.1, 0.9, size=(args.walkers, len(PARAMS)))
    with ThreadPool(args.threads) as pool:
        sampler = emcee.EnsembleSampler(args.walkers, len(PARAMS), log_prob, pool=pool)
        t0 = time.perf_counter()
        sampler.run_mcmc(start, args.steps)
        seconds = time.perf_counter() - t0
    runs = args.walkers * (args.steps + 1)
    chain = sampler.get_chain(discard=args.steps // 2, flat=True)
    best = sampler.get_chain(flat=True)[np.argmax(sampler.get_log_prob(flat=True))]
    print("{} walkers x {} steps = {} runs of 2 years in {:.1f} s on {} threads: {:.0f} runs/s".format(
        args.walkers, args.steps, runs, seconds, args.threads, runs / seconds))
    print("acceptance fraction {:.2f}".format(float(np.mean(sampler.acceptance_fraction))))
    print("{:14s} {:>10s} {:>10s} {:>22s}".format("value", "default", "median", "90 % interval"))
    for k, p in enumerate(PARAMS):
        lo, med, hi = np.percentile(chain[:, k], [5, 50, 95])
        print("{:14s} {:10.4g} {:10.4g} {:>10.4g} - {:<10.4g}".format(p, default[k], med, lo, hi))
    for label, theta in (("default", default), ("best", best)):
        print("RMSE {:8s} GPP {GPP:.2f} gC m-2 d-1, ET {ET:.2f} mm d-1".format(label, **rmse(theta)))


if __name__ == "__main__":
    main()
