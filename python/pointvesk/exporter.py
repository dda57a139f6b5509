"""Calling the pointvesk-export program: where it is, the description of a
run, and the CSV and NetCDF export."""

import ctypes
import json
import os
import shutil
import subprocess

_REPO_BUILD = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "build",
                           "pointvesk-export")


class ExportError(RuntimeError):
    """pointvesk-export refused a run (missing or wrong-sized outputs, a
    failed run, an unreadable INI file); the message is its diagnostics."""


def find_exporter(exporter=None):
    """The pointvesk-export program: `exporter` when given, else the
    POINTVESK_EXPORT environment variable, else pointvesk-export on the
    PATH, else build/pointvesk-export of the source tree this package is in.

    >>> find_exporter()
    '/usr/local/bin/pointvesk-export'
    """
    for candidate in (exporter, os.environ.get("POINTVESK_EXPORT")):
        if candidate:
            return candidate
    on_path = shutil.which("pointvesk-export")
    if on_path:
        return on_path
    if os.path.exists(_REPO_BUILD):
        return _REPO_BUILD
    raise ExportError("pointvesk-export not found: build it (cmake --build build) or set POINTVESK_EXPORT")


def _run(args, exporter):
    proc = subprocess.run([find_exporter(exporter)] + args, capture_output=True, text=True)
    if proc.returncode != 0:
        raise ExportError(proc.stderr.strip() or "pointvesk-export failed with status {}".format(proc.returncode))
    return proc.stdout


def describe_run(ini_path, exporter=None):
    """The run of `ini_path` as a dict: its type, first year and number of
    years, site, file names (absolute) and, for every binary output, its
    variables in record order with names, units and descriptions. Taken
    from the shared library unless `exporter` is given or the library is
    not found; then from `pointvesk-export --describe`.

    >>> describe_run("deciduous_forest_normal.ini")["outputs"][0]["kind"]
    'daily'
    """
    if exporter is None:
        text = _describe_in_library(os.fspath(ini_path))
        if text is not None:
            return json.loads(text)
    return json.loads(_run(["--describe", os.fspath(ini_path)], exporter))


def _describe_in_library(ini):
    """The description by the shared library (no process: some 17 ms less a
    run); None when the library is not found or too old to describe."""
    from ._library import LibraryNotFound, encode, load_library
    try:
        lib = load_library()
    except LibraryNotFound:
        return None
    if not hasattr(lib, "pv_describe_run"):
        return None
    size = 1 << 16
    while True:
        buf = ctypes.create_string_buffer(size)
        n = lib.pv_describe_run(encode(ini), buf, size)
        length = n if n >= 0 else -1 - n
        if length < size:
            break
        size = length + 1
    text = buf.value.decode("utf-8", "replace")
    if n < 0:
        raise ExportError(text.strip() + "\npointvesk-export: export of {} failed".format(ini))
    return text


def export_run(ini_path, output_dir=None, fmt="all", lon=None, exporter=None):
    """Writes the run's CSV and NetCDF files (fmt: 'csv', 'netcdf' or
    'all') and returns their names.

    >>> export_run("deciduous_forest_normal.ini", "/tmp", fmt="netcdf", lon=-84.2625)
    ['/tmp/deciduous_forest_normal_daily.nc', ...]
    """
    args = ["-f", fmt]
    if output_dir is not None:
        args += ["-o", os.fspath(output_dir)]
    if lon is not None:
        args += ["--lon={!r}".format(float(lon))]
    return [line for line in _run(args + [os.fspath(ini_path)], exporter).splitlines() if line]
