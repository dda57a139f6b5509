"""The readers, scores and figure of pointvesk.calibration on small files
written here."""

import subprocess
import sys

import pytest

from pointvesk.calibration import fit_scores, parameters, read_band, read_posterior

PNG_MAGIC = b"\x89PNG\r\n\x1a\n"

POSTERIOR = """chain,iteration,gl_smax,avg_proj_sla,loglik,logpost
1,3,0.005,22,-10,-9
1,4,0.006,23,-9.5,-8.5
2,3,0.0055,25,-9.8,-8.8
2,4,0.0058,24,-9.7,-8.7
"""

# GPP on four days: observed 1, 2, 3, 4; the base case 2, 2, 2, 6; the
# last day held out.
BAND = """series,year,doy,observed,sigma,used,base,model_q05,model_q50,model_q95,pred_q05,pred_q95
GPP,2000,1,1,0.5,1,2,0.8,1.1,1.4,0.2,2.0
GPP,2000,2,2,0.5,1,2,1.8,2.1,2.4,1.2,3.0
GPP,2000,3,3,0.5,1,2,2.8,3.1,3.4,2.2,4.0
GPP,2000,4,,,,6,3.8,4.1,4.4,,
GPP,2000,5,4,0.5,0,6,3.8,4.1,4.4,3.2,5.0
GPP,2000,6,5,0.5,0,6,4.8,5.1,5.4,4.2,6.0
"""


def test_readers_and_scores(tmp_path):
    (tmp_path / "p.csv").write_text(POSTERIOR)
    (tmp_path / "b.csv").write_text(BAND)
    post = read_posterior(str(tmp_path / "p.csv"))
    assert parameters(post) == ["gl_smax", "avg_proj_sla"]
    band = read_band(str(tmp_path / "b.csv"))
    assert str(band["date"].iloc[4].date()) == "2000-01-05"
    s = fit_scores(band, "base").set_index("days")
    # Calibration days: m - o = 1, 0, -1: bias 0, RMSE sqrt(2/3), NME
    # (1 + 0 + 1) / (1 + 0 + 1) = 1, r undefined for a constant model
    # (numpy gives nan). Held out: m - o = 2, 1: bias 1.5, RMSE sqrt(2.5),
    # NME 3 / 1 = 3.
    cal, held = s.loc["calibration"], s.loc["held out"]
    assert cal["n"] == 3 and held["n"] == 2
    assert cal["bias"] == pytest.approx(0)
    assert cal["rmse"] == pytest.approx((2 / 3) ** 0.5)
    assert cal["nme"] == pytest.approx(1)
    assert held["bias"] == pytest.approx(1.5)
    assert held["rmse"] == pytest.approx(2.5 ** 0.5)
    assert held["nme"] == pytest.approx(3)
    # The posterior median against the same days: m - o = 0.1 each, r = 1.
    m = fit_scores(band, "model_q50").set_index("days").loc["calibration"]
    assert m["bias"] == pytest.approx(0.1)
    assert m["r"] == pytest.approx(1)


def test_band_dates_as_the_weather_records_in_any_year(tmp_path):
    # Model day doy of the year, dated under the Daymet rule: in a leap year
    # day 60 is 29 February and day 365 30 December; beyond pandas' last
    # year (2262) the dates are cftime dates of the real calendar (3000 is
    # no leap year, 3004 is one), and the figure is drawn all the same.
    rows = [(2004, 60, "2004-02-29"), (2004, 365, "2004-12-30"), (2005, 365, "2005-12-31"),
            (3000, 60, "3000-03-01"), (3000, 365, "3000-12-31"), (3004, 60, "3004-02-29")]
    for part in (rows[:3], rows):
        text = BAND.splitlines()[0] + "\n" + "".join(
            "GPP,{},{},1,0.5,{},2,0.8,1.1,1.4,0.2,2.0\n".format(y, d, k % 2) for k, (y, d, _) in enumerate(part))
        (tmp_path / "b.csv").write_text(text)
        band = read_band(str(tmp_path / "b.csv"))
        assert [d.strftime("%Y-%m-%d") for d in band["date"]] == [iso for _, _, iso in part]
    (tmp_path / "p.csv").write_text(POSTERIOR)
    proc = subprocess.run([sys.executable, "-m", "pointvesk.calibration", str(tmp_path / "p.csv"), "--band",
                           str(tmp_path / "b.csv")], capture_output=True, text=True)
    assert proc.returncode == 0, proc.stderr
    assert (tmp_path / "p.png").read_bytes().startswith(PNG_MAGIC)


def test_figure_and_a_file_that_is_no_posterior(tmp_path):
    (tmp_path / "p.csv").write_text(POSTERIOR)
    (tmp_path / "b.csv").write_text(BAND)
    proc = subprocess.run([sys.executable, "-m", "pointvesk.calibration", str(tmp_path / "p.csv"), "--band",
                           str(tmp_path / "b.csv")], capture_output=True, text=True)
    assert proc.returncode == 0, proc.stderr
    out = tmp_path / "p.png"
    assert proc.stdout.strip() == str(out)
    assert out.read_bytes().startswith(PNG_MAGIC)
    (tmp_path / "x.csv").write_text("a,b\n1,2\n")
    proc = subprocess.run([sys.executable, "-m", "pointvesk.calibration", str(tmp_path / "x.csv")],
                          capture_output=True, text=True)
    assert proc.returncode == 1
    assert "not a posterior file" in proc.stderr
