"""pointvesk.bmi.Bmi: a year stepped day by day against the program's daily
binary file, the EPC values and a day's weather set through it, and the
checks of the BMI community's tester (every function callable, names
unique, units UDUNITS-2 reads, time monotone, grid calls consistent)."""

import ctypes
import ctypes.util
import os

import numpy as np
import pytest

import pointvesk
from pointvesk.bmi import Bmi

NORMAL = "deciduous_forest_normal.ini"
DAILY = ["soilw_SUM", "tavg", "proj_lai", "daily_gpp", "daily_npp", "daily_nee", "evapotransp", "soilc", "vegc",
         "tsoil_0"]


@pytest.fixture
def bmi(example, monkeypatch):
    monkeypatch.chdir(example)
    b = Bmi()
    b.initialize(NORMAL)
    yield b
    b.finalize()


def value(b, name):
    return b.get_value(name, np.empty(1))[0]


def test_a_year_day_by_day_gives_the_programs_daily_values(bmi, example):
    dayout = np.fromfile(os.path.join(example, "deciduous_forest_normal.dayout"), dtype="<f4").reshape(-1, 10)
    out = bmi.get_output_var_names()
    assert list(out[:10]) == DAILY
    assert set(out[10:]) == {"gpp", "npp", "nee", "evspsbl", "lai", "mrso", "cSoil", "cVeg"}
    assert np.isnan(value(bmi, "daily_gpp"))
    ptr = bmi.get_value_ptr("daily_gpp")
    for day in range(365):
        bmi.update()
        assert bmi.get_current_time() == day + 1
        got = np.array([value(bmi, name) for name in DAILY], dtype=np.float32)
        np.testing.assert_array_equal(got, dayout[day], err_msg="day {}".format(day))
        assert ptr[0] == value(bmi, "daily_gpp")
        assert value(bmi, "gpp") == value(bmi, "daily_gpp") * (1.0 / 86400.0)
    bmi.update_until(bmi.get_end_time())
    assert bmi.get_current_time() == 4015
    assert np.float32(value(bmi, "soilc")) == dayout[-1, 7]
    with pytest.raises(ValueError, match="ended"):
        bmi.update()


def test_epc_values_before_the_first_update_and_the_weather_of_a_day(bmi, in_memory_run):
    assert value(bmi, "gl_smax") == 0.004
    bmi.set_value("gl_smax", np.array([0.0025]))
    bmi.update_until(200)
    expected = in_memory_run(["daily_gpp"], {"gl_smax": 0.0025})["daily_gpp"].iloc[199]
    assert np.float32(value(bmi, "daily_gpp")) == expected
    with pytest.raises(ValueError, match="before the first update"):
        bmi.set_value("gl_smax", np.array([0.003]))
    before = value(bmi, "soilw_SUM")
    bmi.set_value("prcp", np.array([3.0]))  # 3 cm of rain tomorrow
    assert value(bmi, "prcp") == 3
    bmi.update()
    assert value(bmi, "prcp") == 3 and value(bmi, "soilw_SUM") > before
    bmi.update()
    assert value(bmi, "prcp") != 3
    with pytest.raises(pointvesk.ModelError, match="not negative"):
        bmi.set_value("prcp", np.array([-1.0]))
    with pytest.raises(ValueError, match="output"):
        bmi.set_value("daily_gpp", np.array([1.0]))
    with pytest.raises(KeyError):
        bmi.get_value("no_such_variable", np.empty(1))
    with pytest.raises(pointvesk.ModelError, match="none.ini"):
        Bmi().initialize("none.ini")


@pytest.fixture
def in_memory_run(example, monkeypatch):
    monkeypatch.chdir(example)
    m = pointvesk.Model(NORMAL)
    yield m.run
    m.close()


class Udunits:
    """UDUNITS-2 through ctypes, as the tester parses units."""

    def __init__(self):
        path = ctypes.util.find_library("udunits2")
        if path is None:
            pytest.fail("libudunits2 not found (Debian: libudunits2-0)")
        self.lib = ctypes.CDLL(path)
        self.lib.ut_read_xml.restype = ctypes.c_void_p
        self.lib.ut_read_xml.argtypes = [ctypes.c_char_p]
        self.lib.ut_parse.restype = ctypes.c_void_p
        self.lib.ut_parse.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.ut_free.argtypes = [ctypes.c_void_p]
        self.lib.ut_set_error_message_handler.argtypes = [ctypes.c_void_p]
        self.lib.ut_set_error_message_handler(ctypes.cast(self.lib.ut_ignore, ctypes.c_void_p))
        self.system = self.lib.ut_read_xml(None)
        assert self.system

    def parses(self, unit):
        u = self.lib.ut_parse(self.system, unit.encode(), 0)  # UT_ASCII
        self.lib.ut_free(u)
        return bool(u)


def test_the_bmi_testers_checks_pass(bmi):
    units = Udunits()
    # Info: component, names unique and counted.
    assert bmi.get_component_name() == "pointvesk"
    inputs, outputs = bmi.get_input_var_names(), bmi.get_output_var_names()
    assert len(inputs) == bmi.get_input_item_count() == 107 + 7
    assert len(outputs) == bmi.get_output_item_count()
    names = set(inputs) | set(outputs)
    assert len(names) == len(inputs) + len(outputs)
    # Time.
    assert units.parses(bmi.get_time_units())
    assert bmi.get_start_time() <= bmi.get_current_time() <= bmi.get_end_time() == 4015
    assert bmi.get_time_step() > 0
    # Variables.
    grids = set()
    for name in names:
        grid = bmi.get_var_grid(name)
        grids.add(grid)
        assert bmi.get_var_type(name) == "float64"
        assert bmi.get_var_itemsize(name) == np.dtype(bmi.get_var_type(name)).itemsize
        assert bmi.get_var_nbytes(name) == bmi.get_var_itemsize(name) * bmi.get_grid_size(grid)
        assert bmi.get_var_location(name) in ("node", "edge", "face", "none")
        assert units.parses(bmi.get_var_units(name)), (name, bmi.get_var_units(name))
    bmi.update()
    for name in names:
        x = bmi.get_value(name, np.empty(1))
        at = bmi.get_value_at_indices(name, np.empty(1), np.array([0]))
        assert np.isfinite(x[0]), name
        assert x[0] == at[0] == bmi.get_value_ptr(name)[0], name
    with pytest.raises(IndexError):
        bmi.get_value_at_indices("daily_gpp", np.empty(1), np.array([1]))
    bmi.set_value_at_indices("tmax", np.array([0]), np.array([12.5]))
    assert value(bmi, "tmax") == 12.5
    # Grid: one scalar grid of one node, the site.
    assert grids == {0}
    assert bmi.get_grid_type(0) == "scalar"
    assert bmi.get_grid_rank(0) == 0 and bmi.get_grid_size(0) == 1 == bmi.get_grid_node_count(0)
    assert bmi.get_grid_edge_count(0) == 0 and bmi.get_grid_face_count(0) == 0
    assert bmi.get_grid_shape(0, np.empty(0, dtype=int)).size == 0
    assert bmi.get_grid_y(0, np.empty(1))[0] == 36.0133 and bmi.get_grid_z(0, np.empty(1))[0] == 279
    with pytest.raises(KeyError):
        bmi.get_grid_rank(1)
    # Time moves by the step.
    last = bmi.get_current_time()
    for _ in range(3):
        bmi.update()
        assert bmi.get_current_time() == last + bmi.get_time_step()
        last = bmi.get_current_time()
    bmi.update_until(last + 10.5)
    assert bmi.get_current_time() == last + 10
    with pytest.raises(ValueError):
        bmi.update_until(1)
