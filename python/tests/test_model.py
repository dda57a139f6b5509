"""Runs in memory (run_model, Model) against the program's own files: the
daily binary file, the exporter's CSV dates and NetCDF layout, and runs of
the program on an edited copy of the case."""

import os
import shutil
import subprocess
import threading

import numpy as np
import pandas as pd
import pytest
import xarray as xr

import pointvesk

NORMAL = "deciduous_forest_normal.ini"
# The example's daily outputs, in the order of its INI file: names, and the
# last one by its code.
DAILY = ["soilw_SUM", "tavg", "proj_lai", "daily_gpp", "daily_npp", "daily_nee", "evapotransp", "soilc", "vegc",
         "651"]


@pytest.fixture
def in_example(example, monkeypatch):
    monkeypatch.chdir(example)
    return example


@pytest.fixture(scope="module")
def exported(example, tmp_path_factory):
    out = tmp_path_factory.mktemp("exported")
    pointvesk.export_run(os.path.join(example, NORMAL), out)
    return out


def dayout(folder, ncodes=10):
    return np.fromfile(os.path.join(folder, "deciduous_forest_normal.dayout"), dtype="<f4").reshape(-1, ncodes)


def test_run_model_gives_the_daily_binary_file_dated_as_the_export(in_example, exported):
    df = pointvesk.run_model(NORMAL, DAILY)
    assert list(df.columns) == DAILY
    assert (df.dtypes == np.float32).all()
    np.testing.assert_array_equal(df.to_numpy(), dayout(in_example))
    # The dates of the exporter's CSV file: 29 February kept and 31
    # December dropped in the leap years 2000, 2004 and 2008.
    csv = pd.read_csv(exported / "deciduous_forest_normal_daily.csv", skiprows=[1])
    assert df.index.name == "time"
    assert list(df.index) == list(pd.to_datetime(csv["date"]))
    assert pd.Timestamp("2000-02-29") in df.index and pd.Timestamp("2000-12-31") not in df.index
    assert df.attrs["units"]["daily_gpp"] == "kg m-2 d-1" and df.attrs["units"]["651"] == "degC"
    assert df.attrs["codes"]["651"] == 651 and "carbon" in df.attrs["long_names"]["soilc"]


def test_a_model_runs_again_and_again_with_params_as_the_same_edit_on_disk(example, pointvesk_bin, tmp_path,
                                                                         monkeypatch):
    # The program on a copy of the case whose EPC file says gl_smax 0.0025
    # and whose INI file says latitude 40.
    shutil.copytree(os.path.dirname(example), tmp_path / "case")
    edited = tmp_path / "case" / os.path.basename(example)
    epc = edited / "deciduous_forest.epc"
    epc.write_text(epc.read_text().replace("0.004        maximum stomatal", "0.0025       maximum stomatal"))
    ini = edited / NORMAL
    ini.write_text(ini.read_text().replace("36.0133                             latitude",
                                           "40                                  latitude"))
    proc = subprocess.run([pointvesk_bin, NORMAL], cwd=edited, capture_output=True, text=True)
    assert proc.returncode == 0, proc.stdout

    monkeypatch.chdir(example)
    m = pointvesk.Model(NORMAL)
    plain = m.run(DAILY)
    changed = m.run(DAILY, params={"gl_smax": 0.0025, "SITE:4": 40})
    np.testing.assert_array_equal(changed.to_numpy(), dayout(edited))
    np.testing.assert_array_equal(m.run(DAILY).to_numpy(), plain.to_numpy())  # no change lingers
    assert not np.array_equal(changed["daily_gpp"], plain["daily_gpp"])
    # By position, as text, and a code in place of a name give the same run.
    again = m.run([int(c) if c.isdigit() else c for c in DAILY], params={"EPC:52": "0.0025", "SITE:4": 40.0})
    np.testing.assert_array_equal(again.to_numpy(), changed.to_numpy())


def test_runs_in_threads_give_what_they_give_one_after_another(in_example):
    m = pointvesk.Model(NORMAL)
    smax = [0.002, 0.003, 0.004, 0.005, 0.006, 0.007, 0.008, 0.009]
    alone = [m.run("daily_gpp,evapotransp", {"gl_smax": s}) for s in smax]
    threaded = [None] * len(smax)

    def work(k):
        threaded[k] = m.run("daily_gpp,evapotransp", {"gl_smax": smax[k]})

    threads = [threading.Thread(target=work, args=(k,)) for k in range(len(smax))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for k in range(len(smax)):
        pd.testing.assert_frame_equal(threaded[k], alone[k])
    assert alone[0]["daily_gpp"].sum() != alone[-1]["daily_gpp"].sum()


def test_bad_requests_and_failed_runs_raise_with_the_models_messages(in_example):
    m = pointvesk.Model(NORMAL)
    cases = [
        (["daily_gpp", "no_such_output"], None, ValueError, "no_such_output"),
        ("daily_gpp,daily_gpp", None, ValueError, "twice"),
        ([], None, ValueError, "no output"),
        ([1.5], None, TypeError, "1.5"),
        ("daily_gpp", {"no_such_value": 1}, ValueError, "no_such_value"),
        ("daily_gpp", {"SITE:99": 1}, ValueError, "SITE:99"),
        ("daily_gpp", {"gl_smax": [0.1]}, TypeError, "gl_smax"),
        ("daily_gpp", {"gl_smax": float("nan")}, ValueError, "finite"),
        # A value outside its domain and a missing input fail the run.
        ("daily_gpp", {"gl_smax": -0.001}, pointvesk.ModelError, "gl_smax must be at least 0"),
        ("daily_gpp", {"MET_INPUT:1": "missing.mtc"}, pointvesk.ModelError, "missing.mtc"),
    ]
    for outputs, params, error, text in cases:
        with pytest.raises(error, match=text):
            m.run(outputs, params)
    # The model still runs after every refusal.
    assert len(m.run("daily_gpp")) == 4015
    assert m.get("gl_smax") == 0.004 and m.get("SITE:4") == 36.0133
    with pytest.raises(ValueError, match="no_such_value"):
        m.get("no_such_value")
    with pytest.raises(pointvesk.ModelError, match="none.ini"):
        pointvesk.Model("none.ini")


def test_run_dataset_is_laid_out_as_the_exported_netcdf(in_example, exported):
    with xr.open_dataset(exported / "deciduous_forest_normal_daily.nc") as nc:
        ds = pointvesk.Model(NORMAL).run_dataset(DAILY)
        assert set(ds.variables) == set(nc.variables)  # the outputs by name, the aliases, time, dates, site
        for name in nc.variables:
            np.testing.assert_array_equal(ds[name].values, nc[name].values, err_msg=name)
            assert ds[name].attrs == nc[name].attrs, name
            assert ds[name].dtype == nc[name].dtype, name
        for key in ("Conventions", "title", "run_type", "output_kind", "epc_file", "met_file"):
            assert ds.attrs[key] == nc.attrs[key], key
    assert "gpp" not in pointvesk.Model(NORMAL).run_dataset(DAILY, aliases=False)


def test_a_spinup_case_gives_its_spinup_days_by_spinup_year(in_example):
    df = pointvesk.run_model("deciduous_forest_spinup.ini", ["soilc"])
    spin = pointvesk.read_run("deciduous_forest_spinup.ini")
    assert len(df) == 365 * spin.years
    assert isinstance(df.index, xr.CFTimeIndex) and df.index[0].year == 1 and df.index[-1].year == spin.years
    # The end-of-year soil carbon of the program's annual file.
    np.testing.assert_array_equal(df["soilc"].to_numpy()[364::365], spin.annual["soilc"].to_numpy())


def test_the_accelerated_spinup_is_chosen_by_name(in_example):
    spinup = "deciduous_forest_spinup.ini"
    standard = pointvesk.Model(spinup).run(["soilc"])["soilc"].to_numpy()
    m = pointvesk.Model(spinup, spinup_mode="accelerated")
    fast = m.run(["soilc"])["soilc"].to_numpy()
    # It begins as the standard spinup does (its first block of years) and
    # stops at a third of the years or before.
    assert 3 * len(fast) <= len(standard)
    block = 365 * 99  # nine cycles of the 11 weather years
    np.testing.assert_array_equal(fast[:block], standard[:block])
    assert not np.array_equal(fast, standard[:len(fast)])
    np.testing.assert_array_equal(m.run(["soilc"])["soilc"].to_numpy(), fast)  # the method stays chosen
    with pytest.raises(ValueError, match="quick"):
        pointvesk.Model(spinup, spinup_mode="quick")
