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
