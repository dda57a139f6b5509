"""Reading and plotting pointvesk runs.

    >>> import pointvesk
    >>> run = pointvesk.read_run("examples/deciduous_forest/deciduous_forest_normal.ini")
    >>> run.daily["daily_gpp"].resample("YS").sum() * 1000   # gC m-2 yr-1
    >>> run.units("daily_gpp")
    'kg m-2 d-1'

The run's outputs are located by ``pointvesk-export --describe``, which
reads the INI file with the model's own readers (nothing of the run is
opened for writing); names, units and descriptions come from the model's
table of output codes through it.
"""

from .exporter import ExportError, describe_run, export_run, find_exporter
from .run import Run, read_run
from .text import read_annual_text, read_log_results

__all__ = [
    "ExportError",
    "Run",
    "describe_run",
    "export_run",
    "find_exporter",
    "read_annual_text",
    "read_log_results",
    "read_run",
]
