"""python3 -m pointvesk.plot writes a PNG report of a normal and of a spinup run."""

import os
import subprocess
import sys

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
