"""pointvesk behind the Basic Model Interface 2.0, with the method names of
the community's Python BMI (bmipy), over the C interface of libpointvesk.so.

    >>> from pointvesk.bmi import Bmi
    >>> b = Bmi()
    >>> b.initialize("deciduous_forest_normal.ini")
    >>> b.update_until(365)
    >>> b.get_value("daily_gpp", np.empty(1))
    array([0.])

initialize takes an INI file and starts a run in memory (no file is
written). Time is in days from 0, one day a step; a normal run ends after
its simulation years (a spinup run's end is not known until it has ended:
the largest float till then). Every variable is one float64 on grid 0, a
scalar grid of one node (the site).

- Output variables: the INI file's daily outputs by their names in the
  output code table ("daily_gpp", kg m-2 d-1) and the benchmarking aliases
  they form, by their CMIP names ("gpp", kg m-2 s-1), as the exported
  NetCDF files name them; the values of the last day simulated (NaN before
  the first update), in double precision.
- Input variables: the EPC values by name ("gl_smax"; settable before the
  first update), and the weather of the day the next update simulates
  ("tmax", "tmin", "tday" [degC], "prcp" [cm d-1], "vpd" [Pa], "swavgfd"
  [W m-2], "dayl" [s]; for that day only).

Units are in UDUNITS syntax. A failure raises pointvesk.ModelError (a
failed run, with the model's messages), KeyError (an unknown variable) or
ValueError (a call that does not fit, such as an EPC value after the
first update). This class and the C++ one of bmi/pointvesk_bmi.h follow
the same rules.
"""

from __future__ import annotations

import ctypes
import sys
from typing import Dict, Tuple

import numpy as np

from ._library import decode, encode, load_library
from .model import ModelError

GRID = 0
_OUTPUT, _PARAM, _WEATHER = "output", "param", "weather"


class Bmi:
    """pointvesk as a BMI 2.0 model (see the module's description)."""

    def __init__(self) -> None:
        self._lib = load_library()
        self._m = None
        self._vars: Dict[str, Tuple[str, str]] = {}  # name -> (role, unit), outputs first
        self._values: Dict[str, np.ndarray] = {}  # the arrays get_value_ptr gives, current after every change
        self._days = 0.0
        self._end = 0.0
        self._stepped = False
        self._site = (np.nan, np.nan, np.nan)

    # ------------------------------------------------------------ control

    def _error(self, what: str) -> ModelError:
        err = decode(self._lib.pv_error(self._m)).rstrip() if self._m else ""
        return ModelError("{}: {}".format(what, err) if err else what, err)

    def _model(self):
        if not self._m:
            raise ValueError("pointvesk BMI: initialize has not been called")
        return self._m

    def initialize(self, config_file: str) -> None:
        """Reads the INI file (and every input it names) and starts its run."""
        if self._m:
            raise ValueError("pointvesk BMI: initialize has been called already")
        lib = self._lib
        m = lib.pv_open(encode(config_file))
        if not m:
            raise MemoryError("pv_open: out of memory")
        err = decode(lib.pv_error(m))
        if err:
            lib.pv_close(m)
            raise ModelError("pointvesk BMI: the case {} cannot be read: {}".format(config_file, err.rstrip()), err)
        self._m = m
        n = lib.pv_selection(m, None, 0)
        codes = (ctypes.c_int * max(n, 1))()
        lib.pv_selection(m, codes, n)
        table = {}
        code, name, unit = ctypes.c_int(), ctypes.c_char_p(), ctypes.c_char_p()
        for i in range(lib.pv_output_count()):
            lib.pv_output_info(i, ctypes.byref(code), ctypes.byref(name), ctypes.byref(unit), None)
            table[code.value] = (decode(name.value), decode(unit.value))
        for c in codes[:n]:
            self._vars.setdefault(table[c][0], (_OUTPUT, table[c][1]))
        if lib.pv_select(m, encode(",".join(str(c) for c in codes[:n]))) or lib.pv_start(m):
            raise self._error("pointvesk BMI: the run cannot start")
        for i in range(lib.pv_alias_count()):
            lib.pv_alias_info(i, ctypes.byref(name), ctypes.byref(unit), None, None, None, None)
            if lib.pv_alias_series(m, name.value, None, 0, None) == 0:  # the outputs form it
                self._vars[decode(name.value)] = (_OUTPUT, decode(unit.value))
        for i in range(lib.pv_param_count()):
            lib.pv_param_info(i, ctypes.byref(name), ctypes.byref(unit), None)
            self._vars[decode(name.value)] = (_PARAM, decode(unit.value))
        for i in range(lib.pv_weather_count()):
            lib.pv_weather_info(i, ctypes.byref(name), ctypes.byref(unit), None)
            self._vars[decode(name.value)] = (_WEATHER, decode(unit.value))
        self._values = {v: np.full(1, np.nan) for v in self._vars}
        x = ctypes.c_double()
        lib.pv_case_number(m, b"years", ctypes.byref(x))
        spinup = decode(lib.pv_case_text(m, b"run_type")) == "spinup"
        self._end = sys.float_info.max if spinup else 365.0 * x.value
        site = []
        for key in (b"longitude", b"latitude", b"elevation"):
            lib.pv_case_number(m, key, ctypes.byref(x))
            site.append(x.value)
        self._site = tuple(site)
        self._days = 0.0
        self._stepped = False
        self._refresh()

    def _refresh(self) -> None:
        lib, m, x = self._lib, self._m, ctypes.c_double()
        for name, (role, _) in self._vars.items():
            if role == _OUTPUT:
                ok = self._days > 0 and lib.pv_value(m, encode(name), ctypes.byref(x)) == 0
            elif role == _PARAM:
                ok = lib.pv_get(m, encode(name), ctypes.byref(x)) == 0
            else:
                ok = lib.pv_day_weather(m, encode(name), ctypes.byref(x)) == 0
            self._values[name][0] = x.value if ok else np.nan

    def update(self) -> None:
        """Simulates the next day."""
        lib, m = self._lib, self._model()
        if lib.pv_done(m):
            raise ValueError("pointvesk BMI: the run has ended")
        if not self._stepped:  # the EPC values set go into the run: it starts again with them
            if lib.pv_start(m):
                raise self._error("pointvesk BMI: the run cannot start")
            self._stepped = True
        if lib.pv_step(m, 1):
            raise self._error("pointvesk BMI: the day failed")
        self._days += 1
        if lib.pv_done(m):
            self._end = self._days
        self._refresh()

    def update_until(self, time: float) -> None:
        """Simulates the days up to `time` (whole days; not past the end)."""
        self._model()
        if not time >= self._days:
            raise ValueError("pointvesk BMI: update_until cannot go back in time")
        while self._days + 1 <= time + 1e-9 and self._days < self._end and not self._lib.pv_done(self._m):
            self.update()

    def finalize(self) -> None:
        """Releases the run and the case."""
        if self._m:
            self._lib.pv_close(self._m)
        self._m = None
        self._vars, self._values = {}, {}

    def __del__(self):
        try:
            self.finalize()
        except Exception:
            pass

    # ------------------------------------------------------------ information

    def get_component_name(self) -> str:
        return "pointvesk"

    def get_input_item_count(self) -> int:
        return len(self.get_input_var_names())

    def get_output_item_count(self) -> int:
        return len(self.get_output_var_names())

    def get_input_var_names(self) -> Tuple[str, ...]:
        return tuple(n for n, (role, _) in self._vars.items() if role != _OUTPUT)

    def get_output_var_names(self) -> Tuple[str, ...]:
        return tuple(n for n, (role, _) in self._vars.items() if role == _OUTPUT)

    def _var(self, name: str) -> Tuple[str, str]:
        try:
            return self._vars[name]
        except KeyError:
            raise KeyError("pointvesk BMI: no variable {}".format(name)) from None

    def get_var_grid(self, name: str) -> int:
        self._var(name)
        return GRID

    def get_var_type(self, name: str) -> str:
        self._var(name)
        return "float64"

    def get_var_units(self, name: str) -> str:
        return self._var(name)[1]

    def get_var_itemsize(self, name: str) -> int:
        self._var(name)
        return 8

    def get_var_nbytes(self, name: str) -> int:
        return self.get_var_itemsize(name) * self.get_grid_size(GRID)

    def get_var_location(self, name: str) -> str:
        self._var(name)
        return "node"

    # ------------------------------------------------------------ time

    def get_current_time(self) -> float:
        return self._days

    def get_start_time(self) -> float:
        return 0.0

    def get_end_time(self) -> float:
        return self._end

    def get_time_units(self) -> str:
        return "d"

    def get_time_step(self) -> float:
        return 1.0

    # ------------------------------------------------------------ values

    def get_value(self, name: str, dest: np.ndarray) -> np.ndarray:
        """Copies the variable's value into dest (one float64) and returns it."""
        self._var(name)
        dest[:] = self._values[name]
        return dest

    def get_value_ptr(self, name: str) -> np.ndarray:
        """The array of one float64 that holds the variable's value, kept current."""
        self._var(name)
        return self._values[name]

    def get_value_at_indices(self, name: str, dest: np.ndarray, inds: np.ndarray) -> np.ndarray:
        self._var(name)
        inds = np.asarray(inds)
        if (inds != 0).any():
            raise IndexError("pointvesk BMI: {} has the one index 0".format(name))
        dest[: inds.size] = self._values[name][0]
        return dest

    def set_value(self, name: str, src: np.ndarray) -> None:
        """An EPC value (before the first update) or the weather of the day
        the next update simulates."""
        role, _ = self._var(name)
        x = float(np.asarray(src, dtype=np.float64).reshape(-1)[-1])
        lib, m = self._lib, self._model()
        if role == _OUTPUT:
            raise ValueError("pointvesk BMI: {} is an output, not settable".format(name))
        if role == _PARAM:
            if self._stepped:
                raise ValueError("pointvesk BMI: the EPC value {} is set before the first update".format(name))
            if lib.pv_set(m, encode(name), x):
                raise self._error("pointvesk BMI: {} cannot be set".format(name))
        else:
            if not self._stepped:  # the run holding the day's weather is the one stepped
                if lib.pv_start(m):
                    raise self._error("pointvesk BMI: the run cannot start")
                self._stepped = True
            if lib.pv_set_day_weather(m, encode(name), x):
                raise self._error("pointvesk BMI: {} cannot be set".format(name))
        self._refresh()

    def set_value_at_indices(self, name: str, inds: np.ndarray, src: np.ndarray) -> None:
        inds = np.asarray(inds)
        if (inds != 0).any():
            raise IndexError("pointvesk BMI: {} has the one index 0".format(name))
        if inds.size:
            self.set_value(name, np.asarray(src)[: inds.size])

    # ------------------------------------------------------------ the grid: one scalar node

    def _grid(self, grid: int) -> None:
        if grid != GRID:
            raise KeyError("pointvesk BMI: no grid {}".format(grid))

    def get_grid_rank(self, grid: int) -> int:
        self._grid(grid)
        return 0

    def get_grid_size(self, grid: int) -> int:
        self._grid(grid)
        return 1

    def get_grid_type(self, grid: int) -> str:
        self._grid(grid)
        return "scalar"

    def get_grid_shape(self, grid: int, shape: np.ndarray) -> np.ndarray:
        self._grid(grid)
        return shape  # no dimensions

    def get_grid_spacing(self, grid: int, spacing: np.ndarray) -> np.ndarray:
        self._grid(grid)
        return spacing

    def get_grid_origin(self, grid: int, origin: np.ndarray) -> np.ndarray:
        self._grid(grid)
        return origin

    def get_grid_x(self, grid: int, x: np.ndarray) -> np.ndarray:
        """The site's longitude (NaN when the weather file names none)."""
        self._grid(grid)
        x[0] = self._site[0]
        return x

    def get_grid_y(self, grid: int, y: np.ndarray) -> np.ndarray:
        """The site's latitude."""
        self._grid(grid)
        y[0] = self._site[1]
        return y

    def get_grid_z(self, grid: int, z: np.ndarray) -> np.ndarray:
        """The site's elevation."""
        self._grid(grid)
        z[0] = self._site[2]
        return z

    def get_grid_node_count(self, grid: int) -> int:
        return self.get_grid_size(grid)

    def get_grid_edge_count(self, grid: int) -> int:
        self._grid(grid)
        return 0

    def get_grid_face_count(self, grid: int) -> int:
        self._grid(grid)
        return 0

    def get_grid_edge_nodes(self, grid: int, edge_nodes: np.ndarray) -> np.ndarray:
        self._grid(grid)
        return edge_nodes

    def get_grid_face_edges(self, grid: int, face_edges: np.ndarray) -> np.ndarray:
        self._grid(grid)
        return face_edges

    def get_grid_face_nodes(self, grid: int, face_nodes: np.ndarray) -> np.ndarray:
        self._grid(grid)
        return face_nodes

    def get_grid_nodes_per_face(self, grid: int, nodes_per_face: np.ndarray) -> np.ndarray:
        self._grid(grid)
        return nodes_per_face
