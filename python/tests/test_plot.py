"""python3 -m pointvesk.plot writes a PNG report of a normal and of a spinup run;
python3 -m pointvesk.scoreplot the figures of the scores."""

import os
import shutil
import subprocess
import sys

import pytest

PNG_MAGIC = b"\x89PNG\r\n\x1a\n"


def plot(ini, out):
    return subprocess.run([sys.executable, "-m", "pointvesk.plot", ini, "-o", str(out)], capture_output=True,
                          text=True)


def test_report_of_the_normal_and_of_the_spinup_run(example, tmp_path):
    for phase in ("normal", "spinup"):
        out = tmp_path / "{}.png".format(phase)
        proc = plot(os.path.join(example, "deciduous_forest_{}.ini".format(phase)), out)
        assert proc.returncode == 0, proc.stderr
        assert proc.stdout.strip() == str(out)
        data = out.read_bytes()
        assert data.startswith(PNG_MAGIC) and len(data) > 20000


def test_default_report_name_and_a_bad_ini(example, tmp_path):
    proc = subprocess.run([sys.executable, "-m", "pointvesk.plot", os.path.join(example, "deciduous_forest_normal.ini")],
                          capture_output=True, text=True)
    assert proc.returncode == 0, proc.stderr
    assert proc.stdout.strip() == os.path.join(example, "deciduous_forest_normal_report.png")
    proc = plot(str(tmp_path / "none.ini"), tmp_path / "x.png")
    assert proc.returncode == 1
    assert "none.ini" in proc.stderr
    assert not (tmp_path / "x.png").exists()


def test_tower_observations_drawn_on_the_models_days(example, tmp_path):
    from pointvesk import read_run
    from pointvesk.plot import read_observations

    ini = os.path.join(example, "deciduous_forest_normal.ini")
    run = read_run(ini)
    y = run.first_year
    obs = tmp_path / "obs.csv"
    # Day 60 of the first year is the model's 60th day; a day before the run is left out.
    obs.write_text("year,yday,GPP,GPP_qc,NEE,NEE_qc,ET,ET_qc\n"
                   "{},60,5.5,1,-1.25,1,2,1\n{},365,1,1,,,0.5,1\n{},1,9,1,9,1,9,1\n".format(y, y + 1, y - 1))
    frame = read_observations(str(obs), run)
    assert list(frame.columns) == ["GPP", "NEE", "ET"]
    assert len(frame) == 2
    assert frame.index[0] == run.daily.index[59]
    assert frame.index[1] == run.daily.index[2 * 365 - 1]
    assert frame["GPP"].iloc[0] == 5.5

    out = tmp_path / "with_tower.png"
    proc = subprocess.run([sys.executable, "-m", "pointvesk.plot", ini, "-o", str(out), "--observations", str(obs)],
                          capture_output=True, text=True)
    assert proc.returncode == 0, proc.stderr
    assert out.read_bytes().startswith(PNG_MAGIC)

    bad = tmp_path / "bad.csv"
    bad.write_text("when,GPP\n1,2\n")
    proc = subprocess.run([sys.executable, "-m", "pointvesk.plot", ini, "-o", str(tmp_path / "no.png"),
                           "--observations", str(bad)], capture_output=True, text=True)
    assert proc.returncode == 1
    assert "bad.csv" in proc.stderr and "year" in proc.stderr
    assert not (tmp_path / "no.png").exists()


def test_score_figures(tmp_path):
    pairs = tmp_path / "pairs.csv"
    lines = ["year,doy,SW_IN,TA,VPD,GPP_obs,GPP_model,ET_obs,ET_model"]
    for d in range(1, 366):
        obs = "" if d % 7 == 0 else str(d / 100)
        lines.append("2001,{},{},{},{},{},{},{},{}".format(d, 100 + d, d / 20, 300, obs, d / 90, obs, d / 200))
    pairs.write_text("\n".join(lines) + "\n")
    out = tmp_path / "site.png"
    proc = subprocess.run([sys.executable, "-m", "pointvesk.scoreplot", "site", str(pairs), str(out)],
                          capture_output=True, text=True)
    assert proc.returncode == 0, proc.stderr
    assert out.read_bytes().startswith(PNG_MAGIC)

    scores = tmp_path / "scores.csv"
    scores.write_text(
        "site,variable,scale,n,obs_mean,model_mean,bias,rmse,nme,sd_ratio,r,score,nme_1lin,nme_3lin,status\n"
        "A,GPP,daily,365,2,1.5,-0.5,1,0.8,0.9,0.7,0.5,0.6,0.5,ok\n"
        "A,GPP,annual,1,2,1.5,-0.5,0.5,,,,,,,ok\n"
        "B,,,,,,,,,,,,,,\"B.csv:3: 2 fields, but the header has 3\"\n")
    out = tmp_path / "sites.png"
    proc = subprocess.run([sys.executable, "-m", "pointvesk.scoreplot", "sites", str(scores), str(out)],
                          capture_output=True, text=True)
    assert proc.returncode == 0, proc.stderr
    assert out.read_bytes().startswith(PNG_MAGIC)
    assert [p.name for p in tmp_path.iterdir() if ".tmp-" in p.name] == []


def test_report_of_a_run_dated_past_pandas_last_year(example, pointvesk_bin, tmp_path):
    """The example's normal run dated 3000-3010 (constant CO2): cftime dates,
    drawn at decimal years."""
    import matplotlib.pyplot as plt

    from pointvesk import read_run
    from pointvesk.plot import _normal_report, read_observations

    folder = tmp_path / "deciduous_forest"
    shutil.copytree(example, folder)
    shutil.copytree(os.path.join(os.path.dirname(example), "data"), tmp_path / "data")
    text = (folder / "deciduous_forest_normal.ini").read_text()
    for old, new in [("2000                                calendar year", "3000                                calendar year"),
                     ("1                                   0: constant CO2", "0                                   0: constant CO2"),
                     ("deciduous_forest_normal             prefix", "late                                prefix")]:
        assert old in text
        text = text.replace(old, new)
    (folder / "late.ini").write_text(text)
    proc = subprocess.run([pointvesk_bin, "late.ini"], cwd=folder, capture_output=True, text=True)
    assert proc.returncode == 0, proc.stdout + proc.stderr

    out = tmp_path / "late.png"
    proc = plot(str(folder / "late.ini"), out)
    assert proc.returncode == 0, proc.stderr
    assert out.read_bytes().startswith(PNG_MAGIC)

    run = read_run(str(folder / "late.ini"))
    obs = tmp_path / "obs.csv"
    obs.write_text("year,yday,GPP,NEE,ET\n3001,60,5,-1,2\n")
    fig = plt.figure()
    _normal_report(run, fig, read_observations(str(obs), run))
    gpp_axes, bars = fig.axes[0], fig.axes[-1]
    x = gpp_axes.lines[0].get_xdata()
    # 3000 is no leap year: 1 January at 3000.0, 31 December 3010 at 3010 + 364/365.
    assert len(x) == 4015 and x[0] == 3000.0 and x[-1] == pytest.approx(3010 + 364 / 365)
    tower = [line for line in gpp_axes.lines if line.get_label() == "GPP (tower)"][0]
    assert tower.get_xdata().tolist() == pytest.approx([3001 + 59 / 365])
    assert [t for t in bars.get_xticks()] == list(range(3000, 3011))
    plt.close(fig)


def test_score_figures_of_late_years_and_bad_pairs(tmp_path):
    from pointvesk.scoreplot import read_pairs

    # 2400 is a leap year past pandas' last: doy 60 is 29 February, doy 365 30 December.
    pairs = tmp_path / "pairs.csv"
    pairs.write_text("year,doy,SW_IN,TA,VPD,GPP_obs,GPP_model\n" +
                     "".join("2400,{},100,10,300,{},{}\n".format(d, d / 100, d / 90) for d in range(1, 366)))
    frame, names = read_pairs(str(pairs))
    assert names == ["GPP"]
    assert [frame.index[k].strftime("%Y-%m-%d") for k in (0, 59, 364)] == ["2400-01-01", "2400-02-29", "2400-12-30"]
    out = tmp_path / "late.png"
    proc = subprocess.run([sys.executable, "-m", "pointvesk.scoreplot", "site", str(pairs), str(out)],
                          capture_output=True, text=True)
    assert proc.returncode == 0, proc.stderr
    assert out.read_bytes().startswith(PNG_MAGIC)

    for text, says in [("year,doy,GPP_obs,GPP_model\n2001,366,1,1\n", "line 2: doy 366"),
                       ("year,day,GPP_obs,GPP_model\n2001,1,1,1\n", "no column doy"),
                       ("year,doy,GPP_obs,GPP_model\n", "no days"),
                       ("year,doy,GPP_obs,GPP_model\n2001.5,1,1,1\n", "year")]:
        bad = tmp_path / "bad.csv"
        bad.write_text(text)
        proc = subprocess.run([sys.executable, "-m", "pointvesk.scoreplot", "site", str(bad), str(tmp_path / "no.png")],
                              capture_output=True, text=True)
        assert proc.returncode == 1 and "bad.csv" in proc.stderr and says in proc.stderr, proc.stderr
        assert not (tmp_path / "no.png").exists()
