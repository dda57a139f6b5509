"""Timing of the Python binding (see bench/bindings-overhead).

round N: prints the medians [ms] of N calls of pv_run through ctypes and of
N calls of Model.run, each kind in turn, as "bare model".
report PY R: the medians over the rounds and the overheads.
threads N: Model.run's calls per second in 1 and 4 threads (N calls each).
"""

import ctypes
import statistics
import sys
import threading
import time

import pointvesk
from pointvesk._library import load_library

INI = "deciduous_forest_normal.ini"
OUTPUTS = "soilw_SUM,tavg,proj_lai,daily_gpp,daily_npp,daily_nee,evapotransp,soilc,vegc,tsoil_0"


def one_round(runs):
    lib = load_library()
    h = lib.pv_open(INI.encode())
    lib.pv_select(h, OUTPUTS.encode())
    model = pointvesk.Model(INI)
    labels = OUTPUTS.split(",")
    bare, wrapped = [], []
    for _ in range(runs):
        t0 = time.perf_counter()
        assert lib.pv_run(h) == 0
        t1 = time.perf_counter()
        model.run(labels)
        t2 = time.perf_counter()
        bare.append(t1 - t0)
        wrapped.append(t2 - t1)
    lib.pv_close(h)
    print("{:.4f} {:.4f}".format(1000 * statistics.median(bare), 1000 * statistics.median(wrapped)))


def report(py, r):
    values = list(map(float, py.split()))
    bare, wrapped = values[0::2], values[1::2]
    rvalues = list(map(float, r.split()))
    b, w, rr = statistics.median(bare), statistics.median(wrapped), statistics.median(rvalues)
    print("rounds: {}".format(len(bare)))
    print("pv_run (ctypes)             {:.3f} ms  (rounds {:.3f}-{:.3f})".format(b, min(bare), max(bare)))
    print("Model.run                   {:.3f} ms  (rounds {:.3f}-{:.3f})  overhead {:+.3f} ms = {:+.1f} %".format(
        w, min(wrapped), max(wrapped), w - b, 100 * (w - b) / b))
    print("pointvesk_run (R, a model)  {:.3f} ms  (rounds {:.3f}-{:.3f})  overhead {:+.3f} ms = {:+.1f} %".format(
        rr, min(rvalues), max(rvalues), rr - b, 100 * (rr - b) / b))


def threads(n):
    model = pointvesk.Model(INI)
    labels = OUTPUTS.split(",")
    model.run(labels)
    for count in (1, 4):
        per = n // count

        def work():
            for _ in range(per):
                model.run(labels)

        ts = [threading.Thread(target=work) for _ in range(count)]
        t0 = time.perf_counter()
        for t in ts:
            t.start()
        for t in ts:
            t.join()
        dt = time.perf_counter() - t0
        print("Model.run on {} thread{}: {:.0f} calls/s".format(count, "s" if count > 1 else "", per * count / dt))


if __name__ == "__main__":
    if sys.argv[1] == "round":
        one_round(int(sys.argv[2]))
    elif sys.argv[1] == "report":
        report(sys.argv[2], sys.argv[3])
    else:
        threads(int(sys.argv[2]))
