"""Runs in memory through the C interface (libpointvesk.so): no file is
written and none is read but the case's inputs.

    >>> import pointvesk
    >>> df = pointvesk.run_model("deciduous_forest_normal.ini", ["daily_gpp", "evapotransp"],
    ...                          params={"gl_smax": 0.005})
    >>> df["daily_gpp"].groupby(df.index.year).sum() * 1000   # gC m-2 yr-1

A Model reads its case once and runs it as often as asked, from any
number of threads: each run takes a model handle of its own (a clone of
the case, which is shared read-only), and ctypes releases the GIL while
the model runs.
"""

from __future__ import annotations

import ctypes
import math
import numbers
import os
import threading
from ctypes import c_double, c_int
from typing import Dict, Iterable, List, Mapping, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import pandas as pd

from . import dates
from ._library import decode, encode, load_library

Outputs = Union[str, int, Iterable[Union[str, int]]]
Params = Optional[Mapping[str, Union[float, int, str]]]

PHASE_NORMAL, PHASE_SPINUP, PHASE_TRANSIENT = 1, 2, 4


class ModelError(RuntimeError):
    """A case that cannot be read or a run that failed; the message (and
    `messages`) is what the model said, as the program prints it."""

    def __init__(self, message: str, messages: str = ""):
        super().__init__(message)
        self.messages = messages or message


class OutputInfo(NamedTuple):
    """One row of the output code table."""

    code: int
    name: str
    unit: str  # UDUNITS syntax
    description: str
    field: str  # the model variable, record.field


_table_lock = threading.Lock()
_table: Optional[Dict[int, OutputInfo]] = None


def output_table() -> Dict[int, OutputInfo]:
    """The output code table of the library, by code.

    >>> output_table()[623].unit
    'kg m-2 d-1'
    """
    global _table
    with _table_lock:
        if _table is None:
            lib = load_library()
            t = {}
            code = c_int()
            name, unit, desc = ctypes.c_char_p(), ctypes.c_char_p(), ctypes.c_char_p()
            for i in range(lib.pv_output_count()):
                lib.pv_output_info(i, ctypes.byref(code), ctypes.byref(name), ctypes.byref(unit), ctypes.byref(desc))
                t[code.value] = OutputInfo(code.value, decode(name.value), decode(unit.value), decode(desc.value),
                                           decode(lib.pv_output_field(i)))
            _table = t
        return _table


def output_labels(outputs: Outputs) -> List[str]:
    """The outputs of a request as labels: a comma-separated string or a
    sequence of codes and names; a code stays its digits.

    >>> output_labels("daily_gpp, 34")
    ['daily_gpp', '34']
    """
    if isinstance(outputs, (str, int)) and not isinstance(outputs, bool):
        items = outputs.split(",") if isinstance(outputs, str) else [outputs]
    else:
        try:
            items = list(outputs)
        except TypeError:
            raise TypeError("outputs must be a comma-separated string or a sequence of output codes and names, "
                            "not {}".format(type(outputs).__name__)) from None
    labels = []
    for item in items:
        if isinstance(item, bool) or not isinstance(item, (str, numbers.Integral)):
            raise TypeError("an output is a code or a name, not {!r}".format(item))
        label = item.strip() if isinstance(item, str) else str(int(item))
        if not label:
            raise ValueError("an empty output name in {!r}".format(outputs))
        if label in labels:
            raise ValueError("output {} requested twice".format(label))
        labels.append(label)
    if not labels:
        raise ValueError("no output requested")
    return labels


def _double_ptr(a: np.ndarray):
    return a.ctypes.data_as(ctypes.POINTER(c_double))


def _int_ptr(a: np.ndarray):
    return a.ctypes.data_as(ctypes.POINTER(c_int))


class _Run(NamedTuple):
    labels: List[str]
    codes: List[int]
    values: np.ndarray  # float32, days x outputs
    year: np.ndarray
    yday: np.ndarray
    phase: np.ndarray
    aliases: Dict[str, Tuple[np.ndarray, str]]  # the aliases formed from the outputs: values, how
    index: pd.Index  # the date of each day


# The spinup methods by name, as the C interface numbers them.
SPINUP_MODES = {"standard": 0, "accelerated": 1}


class Model:
    """A case read once (the INI file, its EPC file and every input), run in
    memory as often as asked.

    >>> m = Model("examples/deciduous_forest/deciduous_forest_normal.ini")
    >>> m.run(["daily_gpp", "evapotransp"], params={"gl_smax": 0.005}).mean()

    run() may be called from several threads at once: each call takes a
    model handle of its own (a clone sharing the case read-only) from a
    pool, so the runs share nothing else, and the model runs without the
    GIL. Relative file names of the INI file are taken from the working
    directory, as the program takes them.

    `spinup_mode` chooses the spinup of a spinup INI file: "standard" (the
    program's) or "accelerated" (about a third of the years; see
    docs/ensembles.md, "An accelerated spinup").
    """

    def __init__(self, ini: Union[str, os.PathLike], verbose: bool = False, spinup_mode: str = "standard"):
        if spinup_mode not in SPINUP_MODES:
            raise ValueError("spinup_mode is standard or accelerated, not {!r}".format(spinup_mode))
        self._lib = load_library()
        self.ini = os.fspath(ini)
        self.spinup_mode = spinup_mode
        handle = self._lib.pv_open(encode(self.ini))
        if not handle:
            raise MemoryError("pv_open: out of memory")
        err = decode(self._lib.pv_error(handle))
        if err:
            self._lib.pv_close(handle)
            raise ModelError("the case {} cannot be read:\n{}".format(self.ini, err.rstrip()), err)
        if verbose:
            self._lib.pv_set_verbose(handle, 1)
        self._base = handle
        self._idle: List[int] = []
        self._lock = threading.Lock()
        self._days_cache: Optional[tuple] = None  # replaced whole: safe to read from any thread
        self.title = decode(self._lib.pv_case_text(handle, b"title")).strip()
        self.run_type = decode(self._lib.pv_case_text(handle, b"run_type"))
        self.met_calendar = decode(self._lib.pv_case_text(handle, b"met_calendar"))

    # ---------------------------------------------------------------- handles

    def close(self) -> None:
        """Releases the case and every handle (also done when the Model is
        garbage-collected).

        >>> Model("deciduous_forest_normal.ini").close()
        """
        lib = getattr(self, "_lib", None)
        if lib is None:
            return
        with self._lock:
            for h in self._idle:
                lib.pv_close(h)
            self._idle = []
            if self._base:
                lib.pv_close(self._base)
                self._base = None

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass

    def __enter__(self) -> "Model":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def _take(self) -> int:
        with self._lock:
            if self._base is None:
                raise ModelError("the model has been closed")
            if self._idle:
                return self._idle.pop()
            h = self._lib.pv_clone(self._base)
        if not h:
            raise MemoryError("pv_clone: out of memory")
        return h

    def _give(self, h: int) -> None:
        with self._lock:
            if self._base is None:
                self._lib.pv_close(h)
            else:
                self._idle.append(h)

    def get(self, name: str) -> float:
        """A value of the case as it holds it: an EPC value by name or
        position, or a numeric INI value as SECTION:LINE[:TOKEN].

        >>> Model("deciduous_forest_normal.ini").get("gl_smax")
        0.004
        """
        x = c_double()
        with self._lock:
            if self._base is None:
                raise ModelError("the model has been closed")
            if self._lib.pv_get(self._base, encode(name), ctypes.byref(x)):
                raise ValueError(self._error(self._base))
        return x.value

    # ---------------------------------------------------------------- requests

    def _error(self, h: int) -> str:
        return decode(self._lib.pv_error(h)).rstrip()

    def _prepare(self, h: int, labels: Sequence[str], params: Params) -> None:
        lib = self._lib
        lib.pv_reset(h)
        if lib.pv_set_spinup_mode(h, SPINUP_MODES[self.spinup_mode]):
            raise ValueError(self._error(h))
        if lib.pv_select(h, encode(",".join(labels))):
            raise ValueError(self._error(h))
        for name, value in (params or {}).items():
            if not isinstance(name, str) or not name:
                raise TypeError("a parameter is named by a string, not {!r}".format(name))
            if isinstance(value, str):
                rc = lib.pv_set_text(h, encode(name), encode(value))
            elif isinstance(value, numbers.Real) and not isinstance(value, bool):
                x = float(value)
                if not math.isfinite(x):
                    raise ValueError("the value of {} is not a finite number: {!r}".format(name, value))
                rc = lib.pv_set(h, encode(name), x)
            else:
                raise TypeError("the value of {} must be a number (or text for a file name or a line of values), "
                                "not {!r}".format(name, value))
            if rc:
                raise ValueError(self._error(h))

    def _run(self, outputs: Outputs, params: Params, aliases: bool = False) -> _Run:
        labels = output_labels(outputs)
        lib = self._lib
        h = self._take()
        try:
            self._prepare(h, labels, params)
            if lib.pv_run(h):  # the GIL is released while the model runs
                err = self._error(h)
                raise ModelError("the run of {} failed:\n{}".format(self.ini, err), err)
            n = lib.pv_days(h)
            k = len(labels)
            codes = np.empty(k, dtype=np.intc)
            lib.pv_selection(h, _int_ptr(codes), k)
            values = np.empty((k, n), dtype=np.float32)  # as collected: the binary file's numbers
            if lib.pv_values(h, values.ctypes.data_as(ctypes.POINTER(ctypes.c_float)), k * n) != k * n:
                raise ModelError(self._error(h))
            year = np.empty(n, dtype=np.intc)
            lib.pv_dates(h, _int_ptr(year), None, None, n)
            cache = self._days_cache  # (years, (year, yday, phase), index) of the last run's days
            if cache is None or not np.array_equal(cache[0], year):
                yday = np.empty(n, dtype=np.intc)
                phase = np.empty(n, dtype=np.intc)
                lib.pv_ydays(h, _int_ptr(yday), n)
                lib.pv_phases(h, _int_ptr(phase), n)
                cache = None
            formed = {}
            if aliases:
                buf = np.empty(n, dtype=np.float64)
                source = ctypes.c_char_p()
                for i in range(lib.pv_alias_count()):
                    name = ctypes.c_char_p()
                    lib.pv_alias_info(i, ctypes.byref(name), None, None, None, None, None)
                    if lib.pv_alias_series(h, name.value, _double_ptr(buf), n, ctypes.byref(source)) == n:
                        formed[decode(name.value)] = (buf.astype(np.float32), decode(source.value))
        finally:
            self._give(h)
        if cache is None:  # the days of a case seldom change: their dates are made once
            key = year.copy()
            year += phase == PHASE_SPINUP  # spinup years are numbered from 1, as the exporter numbers them
            spinup = bool(n) and bool((phase == PHASE_SPINUP).all())
            index = dates.daily_index(year, yday, spinup, self.met_calendar, name="time")
            cache = (key, (year, yday, phase), index)
            self._days_cache = cache
        year, yday, phase = cache[1]
        return _Run(labels, codes.tolist(), values.T, year, yday, phase, formed, cache[2])

    def run(self, outputs: Outputs, params: Params = None) -> pd.DataFrame:
        """One run in memory: a DataFrame with one column per output (named
        as requested: a code stays its digits) of single-precision values,
        exactly those the program's daily binary file holds, indexed by the
        date of each day (`time`; the days of a spinup run are its spinup
        days, in a cftime index of its years from 1). `params` changes EPC
        values by name ("gl_smax") or position ("EPC:52") and INI values as
        SECTION:LINE[:TOKEN] for this run only (text for a file name or a
        line of values). Units, long names and codes are in
        `DataFrame.attrs`.

        >>> Model("deciduous_forest_normal.ini").run("daily_gpp,623", {"gl_smax": 0.005}).attrs["units"]
        {'daily_gpp': 'kg m-2 d-1', '623': 'kg m-2 d-1'}

        Raises ValueError (an unknown output or parameter name), TypeError
        (a value that is no number or text) and ModelError (a failed run,
        with the model's messages; an EPC value outside its domain fails
        so).
        """
        r = self._run(outputs, params)
        table = output_table()
        frame = pd.DataFrame(r.values, columns=r.labels, index=r.index, copy=False)
        frame.attrs = {
            "units": {lab: table[c].unit for lab, c in zip(r.labels, r.codes)},
            "long_names": {lab: table[c].description for lab, c in zip(r.labels, r.codes)},
            "codes": {lab: c for lab, c in zip(r.labels, r.codes)},
            "ini": self.ini,
            "run_type": self.run_type,
        }
        return frame

    def run_dataset(self, outputs: Outputs, params: Params = None, aliases: bool = True):
        """One run in memory as an xarray Dataset named, unit-ed and dated
        as the daily NetCDF file pointvesk-export writes: each output under
        its name of the output code table with its units, long name, output
        code and model variable; the time axis in the model's noleap
        calendar (the middle of each day) with its bounds, `year`, `yday`
        and the real `date` of each day's weather; the site; and, with
        `aliases`, the benchmarking aliases of the outputs requested.

        >>> ds = Model("deciduous_forest_normal.ini").run_dataset(["daily_gpp", "evapotransp"])
        >>> ds.gpp.attrs["units"]
        'kg m-2 s-1'
        """
        from .dataset import run_dataset

        return run_dataset(self, self._run(outputs, params, aliases), aliases)

    def __repr__(self) -> str:
        return "<pointvesk.Model {} ({} run)>".format(self.ini, self.run_type)


def run_model(ini: Union[str, os.PathLike], outputs: Outputs, params: Params = None) -> pd.DataFrame:
    """One run of an INI file in memory, as Model(ini).run(outputs, params)
    (reading the case each time: a Model reads it once for many runs).

    >>> df = run_model("examples/deciduous_forest/deciduous_forest_normal.ini", ["daily_gpp", "34"])
    >>> df.attrs["units"]["34"]
    'kg m-2 d-1'
    """
    with Model(ini) as m:
        return m.run(outputs, params)
