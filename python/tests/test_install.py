"""The package as a user installs it: pip install --no-build-isolation into
a fresh venv over Debian's Python (the package index is never asked), then
used from the venv alone, from another folder, finding the built library."""

import os
import subprocess
import sys

from conftest import REPO

CHECK = """
import os, sys, pointvesk
assert pointvesk.__file__.startswith(sys.prefix), pointvesk.__file__   # the installed copy
lib = pointvesk.load_library().path
expected = os.environ.get("EXPECT_LIB")
assert os.path.samefile(lib, expected), (lib, expected)
df = pointvesk.run_model("deciduous_forest_normal.ini", ["daily_gpp", "evapotransp"])
print(len(df), df.index.name, lib)
"""


def test_pip_installs_a_package_that_finds_the_built_library(example, tmp_path):
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
    pip = subprocess.run([str(venv / "bin" / "pip"), "install", "-q", "--no-build-isolation", "--no-index",
                          os.path.join(REPO, "python")], capture_output=True, text=True, cwd=tmp_path)
    assert pip.returncode == 0, pip.stdout + pip.stderr

    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "POINTVESK_LIB", "POINTVESK_BUILD")}
    lib = os.environ.get("POINTVESK_LIB") or os.path.join(REPO, "build", "libpointvesk.so")
    if os.path.dirname(os.path.realpath(lib)) != os.path.realpath(os.path.join(REPO, "build")):
        env["POINTVESK_BUILD"] = os.path.dirname(lib)  # another build than the tree's build/
    env["EXPECT_LIB"] = lib
    proc = subprocess.run([str(venv / "bin" / "python"), "-c", CHECK], cwd=example, env=env, capture_output=True,
                          text=True)
    assert proc.returncode == 0, proc.stdout + proc.stderr
    assert proc.stdout.startswith("4015 time ")
