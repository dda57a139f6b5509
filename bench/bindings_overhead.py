"""Timing of the Python binding (see bench/bindings-overhead).

round N: prints the medians [ms] of N calls of pv_run through ctypes and of
N calls of Model.run, each kind in turn, as "bare model" (the R script
prints the same for pointvesk_run).
report PY R: the medians over the rounds and the overheads.
threads N: Model.run's calls per second in 1 and 4 threads (N calls each).
"""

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
    model = pointvesk.Model(INI)
    labels = OUTPUTS.split(",")
    model.run(labels)
    # The bare call on the model handle Model.run takes (a pool of one), so
    # that both run on the same memory.
    h = model._take()
    model._give(h)
    bare, wrapped = [], []
    for _ in range(runs):
        lib.pv_reset(h)
        lib.pv_select(h, OUTPUTS.encode())
        t0 = time.perf_counter()
        assert lib.pv_run(h) == 0
        t1 = time.perf_counter()
        model.run(labels)
        t2 = time.perf_counter()
        bare.append(t1 - t0)
        wrapped.append(t2 - t1)
    print("{:.4f} {:.4f}".format(1000 * statistics.median(bare), 1000 * statistics.median(wrapped)))


def report(py, r):
    def pairs(text):
        v = list(map(float, text.split()))
        return v[0::2], v[1::2]

    def line(label, values):
        return "{:30s} {:.3f} ms (rounds {:.3f}-{:.3f})".format(label, statistics.median(values), min(values),
                                                               max(values))

    for lang, (bare, wrapped), label in (("Python", pairs(py), "Model.run"), ("R", pairs(r), "pointvesk_run (a model)")):
        b, w = statistics.median(bare), statistics.median(wrapped)
        print("{}: {} rounds".format(lang, len(bare)))
        print("  " + line("pv_run", bare))
        print("  " + line(label, wrapped) + "  overhead {:+.3f} ms = {:+.1f} %".format(w - b, 100 * (w - b) / b))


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
