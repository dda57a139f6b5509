"""Running pointvesk in memory, and reading and plotting its runs.

    >>> import pointvesk
    >>> m = pointvesk.Model("examples/deciduous_forest/deciduous_forest_normal.ini")
    >>> df = m.run(["daily_gpp", "evapotransp"], params={"gl_smax": 0.005})   # pandas, by date
    >>> ds = m.run_dataset(["daily_gpp", "evapotransp"])   # xarray, as the exported NetCDF

The runs in memory go through the C interface of libpointvesk.so (ctypes;
see pointvesk.model). Finished runs on disk are read as follows.

    >>> import pointvesk
    >>> run = pointvesk.read_run("examples/deciduous_forest/deciduous_forest_normal.ini")
    >>> run.daily["daily_gpp"].resample("YS").sum() * 1000   # gC m-2 yr-1
    >>> run.units("daily_gpp")
    'kg m-2 d-1'

The run's outputs are located by the shared library's description of the
run (``pv_describe_run``; ``pointvesk-export --describe`` when the library
is not found), which reads the INI file with the model's own readers
(nothing of the run is opened for writing); names, units and descriptions
come from the model's table of output codes through it.
"""

from ._library import LibraryNotFound, load_library
from .exporter import ExportError, describe_run, export_run, find_exporter
from .model import Model, ModelError, output_table, run_model
from .run import Run, read_run
from .text import read_annual_text, read_log_results

__all__ = [
    "ExportError",
    "LibraryNotFound",
    "Model",
    "ModelError",
    "load_library",
    "output_table",
    "run_model",
    "Run",
    "describe_run",
    "export_run",
    "find_exporter",
    "read_annual_text",
    "read_log_results",
    "read_run",
]
