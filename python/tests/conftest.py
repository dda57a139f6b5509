"""Runs of the bundled deciduous forest example, made once per test session
with the built programs in a temporary folder (POINTVESK_BIN and
POINTVESK_EXPORT name them; CTest sets both)."""

import os
import shutil
import subprocess

import pytest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def _program(variable, name):
    path = os.environ.get(variable) or os.path.join(REPO, "build", name)
    if not os.path.exists(path):
        pytest.fail("{} not found: build the project or set {}".format(path, variable))
    return path


@pytest.fixture(scope="session")
def pointvesk_bin():
    return _program("POINTVESK_BIN", "pointvesk")


@pytest.fixture(scope="session", autouse=True)
def exporter():
    path = _program("POINTVESK_EXPORT", "pointvesk-export")
    os.environ["POINTVESK_EXPORT"] = path
    return path


def make_example(root, pointvesk_bin, name="deciduous_forest"):
    """Copies the example beside its weather folder, as in examples/, and
    runs its spinup and normal run. Returns the example's folder."""
    folder = os.path.join(root, name)
    shutil.copytree(os.path.join(REPO, "examples", name), folder)
    shutil.copytree(os.path.join(REPO, "examples", "data"), os.path.join(root, "data"))
    for phase in ("spinup", "normal"):
        proc = subprocess.run([pointvesk_bin, "{}_{}.ini".format(name, phase)], cwd=folder, capture_output=True,
                              text=True)
        assert proc.returncode == 0, proc.stdout + proc.stderr
    return folder


@pytest.fixture(scope="session")
def example(tmp_path_factory, pointvesk_bin):
    """The folder of a finished spinup and normal run of the example."""
    return make_example(str(tmp_path_factory.mktemp("example")), pointvesk_bin)
