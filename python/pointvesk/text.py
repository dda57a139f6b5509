"""Readers of the run's text files: the annual text file and the results
blocks of the log."""

import re

import numpy as np
import pandas as pd

_COLUMN = re.compile(r"^COLUMN(\d+): (\S+) = (.*)$|^COLUMN(1): (.*)$")
_RESULT = re.compile(r"^(.*?):\s+(-?[0-9.]+(?:[eE][-+]?\d+)?|nan|-?inf)\s*$")
_STATUS = "SIMULATION STATUS [0 - failure; 1 - success]"


def _unit(description):
    """'annual total precipitation (mm/yr)' -> 'mm/yr'; the unit is the last
    part of the last parenthesis."""
    m = re.search(r"\(([^()]*)\)\s*$", description or "")
    return m.group(1).split(";")[-1].strip() if m else ""


def read_annual_text(path):
    """The annual text file (<prefix>_ann.txt) as a DataFrame indexed by
    calendar year, one column per quantity of its header (ann_PRCP, ann_Tavg,
    max_LAI, ann_ET, ...); `attrs['units']` and `attrs['long_names']` come
    from the header. A spinup without a transient phase gives no rows.

    >>> read_annual_text("deciduous_forest_normal_ann.txt")["ann_ET"]
    """
    with open(path) as f:
        lines = f.read().splitlines()
    names, units, long_names = [], {}, {}
    hyphens = 0
    body = len(lines)
    for k, line in enumerate(lines):
        if line.startswith("---") and set(line.strip()) == {"-"}:
            hyphens += 1
            if hyphens == 2:
                body = k + 1
                break
            continue
        m = _COLUMN.match(line.strip())
        if m and hyphens == 0:
            if m.group(4):  # COLUMN1: simulation year
                name, description = "year", m.group(5)
            else:
                name, description = m.group(2), m.group(3)
            names.append(name)
            units[name] = _unit(description)
            long_names[name] = description
    if hyphens < 2 or not names:
        raise ValueError("{} is not an annual text file: no header of COLUMN lines between lines of hyphens".format(
            path))
    rows = [line.split() for line in lines[body:] if line.strip()]
    for i, row in enumerate(rows):
        if len(row) != len(names):
            raise ValueError("{}: line {} holds {} values, not {}".format(path, body + i + 1, len(row), len(names)))
    data = np.array(rows, dtype=float).reshape(len(rows), len(names))
    frame = pd.DataFrame(data[:, 1:], columns=names[1:], index=pd.Index(data[:, 0].astype(int), name="year"))
    units.pop("year", None)
    long_names.pop("year", None)
    frame.attrs = {"units": units, "long_names": long_names}
    return frame


def read_log_results(path):
    """The results blocks of a log ("Some important annual outputs"), one
    row per block: 'normal' for a normal run; 'spinup', then 'transient'
    when a spinup went on into a transient run. Columns are the log's own
    labels with their units ("Mean annual GPP (gC/m2/year)", ...).
    `attrs['status']` is the simulation status (1 success, 0 failure, None
    when the log has none) and `attrs['spinyears']` the number of spinup
    years (None for a normal run).

    >>> read_log_results("deciduous_forest_spinup.log").loc["spinup", "Total soil carbon content (kgC/m2)"]
    """
    with open(path) as f:
        lines = [line.rstrip() for line in f]
    spinup = any(line.strip() == "SPINUP RUN" for line in lines)
    blocks, current, status, spinyears = [], None, None, None
    for k, line in enumerate(lines):
        text = line.strip()
        if text == "Some important annual outputs":
            current = {}
            blocks.append(current)
            continue
        if text == _STATUS:
            current = None
            if k + 1 < len(lines) and lines[k + 1].strip() in ("0", "1"):
                status = int(lines[k + 1].strip())
            continue
        m = re.match(r"^spinyears = (\d+)", text)
        if m:
            spinyears = int(m.group(1))
            continue
        if current is not None:
            r = _RESULT.match(text)
            if r:
                current[r.group(1).strip()] = float(r.group(2))
    if spinup:
        phases = ["spinup", "transient"][:len(blocks)]
    else:
        phases = ["normal"] * len(blocks)
    frame = pd.DataFrame(blocks, index=pd.Index(phases, name="phase"))
    frame.attrs = {"status": status, "spinyears": spinyears}
    return frame
