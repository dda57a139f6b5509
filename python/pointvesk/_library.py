"""The shared library libpointvesk.so through ctypes: where it is, and the
argument and result types of the functions of its header pointvesk.h.

ctypes needs no compiler when the package is installed, and it releases
the GIL during every foreign call, so runs in several Python threads run
in parallel (each on its own model handle: see pointvesk.Model).
"""

from __future__ import annotations

import ctypes
import os
import shutil
import subprocess
import threading
from ctypes import POINTER, c_char_p, c_double, c_int, c_long, c_ubyte, c_void_p
from typing import List, Optional

_LIB_NAME = "libpointvesk.so"
_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))


class LibraryNotFound(OSError):
    """libpointvesk.so was found nowhere; the message lists where it was sought."""


def _source_tree() -> Optional[str]:
    """The source tree the package was installed from (recorded at install
    time), or the one it is run from."""
    try:
        from ._install_info import SOURCE_TREE  # written by the installation (setup.py)

        return SOURCE_TREE
    except ImportError:
        tree = os.path.dirname(os.path.dirname(_PACKAGE_DIR))
        return tree if os.path.exists(os.path.join(tree, "include", "pointvesk.h")) else None


def _pkg_config_libdir() -> Optional[str]:
    if shutil.which("pkg-config") is None:
        return None
    try:
        out = subprocess.run(["pkg-config", "--variable=libdir", "pointvesk"], capture_output=True, text=True,
                             timeout=10)
    except (OSError, subprocess.SubprocessError):
        return None
    return (out.stdout.strip() or None) if out.returncode == 0 else None


def library_candidates() -> List[str]:
    """Where the library is looked for, in order: the file POINTVESK_LIB
    names; build/ of the source tree (the one the package was installed
    from, or the one it runs from); POINTVESK_BUILD; the library directory
    pkg-config gives for pointvesk (an installed prefix, with
    PKG_CONFIG_PATH); lib/ beside the bin/ of a pointvesk program on the
    PATH.

    >>> library_candidates()[0]
    '/home/me/pointvesk/build/libpointvesk.so'
    """
    env = os.environ.get("POINTVESK_LIB")
    if env:
        return [env]  # a library named explicitly is the only one tried
    found = []
    build = os.environ.get("POINTVESK_BUILD")
    if build:
        found.append(os.path.join(build, _LIB_NAME))
    tree = _source_tree()
    if tree:
        found.append(os.path.join(tree, "build", _LIB_NAME))
    libdir = _pkg_config_libdir()
    if libdir:
        found.append(os.path.join(libdir, _LIB_NAME))
    program = shutil.which("pointvesk")
    if program:
        prefix = os.path.dirname(os.path.dirname(os.path.realpath(program)))
        for lib in ("lib", "lib64", os.path.join("lib", "x86_64-linux-gnu")):
            found.append(os.path.join(prefix, lib, _LIB_NAME))
    return found


def _declare(lib: ctypes.CDLL) -> None:
    model = c_void_p
    sig = {
        "pv_version": (c_char_p, []),
        "pv_output_count": (c_int, []),
        "pv_output_info": (c_int, [c_int, POINTER(c_int), POINTER(c_char_p), POINTER(c_char_p), POINTER(c_char_p)]),
        "pv_output_code": (c_int, [c_char_p]),
        "pv_output_field": (c_char_p, [c_int]),
        "pv_alias_count": (c_int, []),
        "pv_alias_info": (c_int, [c_int] + [POINTER(c_char_p)] * 5 + [POINTER(c_int)]),
        "pv_param_count": (c_int, []),
        "pv_param_info": (c_int, [c_int, POINTER(c_char_p), POINTER(c_char_p), POINTER(c_int)]),
        "pv_weather_count": (c_int, []),
        "pv_weather_info": (c_int, [c_int, POINTER(c_char_p), POINTER(c_char_p), POINTER(c_char_p)]),
        "pv_case_text": (c_char_p, [model, c_char_p]),
        "pv_case_number": (c_int, [model, c_char_p, POINTER(c_double)]),
        "pv_open": (model, [c_char_p]),
        "pv_open_text": (model, [c_char_p, c_char_p]),
        "pv_clone": (model, [model]),
        "pv_close": (None, [model]),
        "pv_error": (c_char_p, [model]),
        "pv_messages": (c_char_p, [model]),
        "pv_set_verbose": (c_int, [model, c_int]),
        "pv_set": (c_int, [model, c_char_p, c_double]),
        "pv_set_text": (c_int, [model, c_char_p, c_char_p]),
        "pv_get": (c_int, [model, c_char_p, POINTER(c_double)]),
        "pv_reset": (c_int, [model]),
        "pv_set_weather": (c_int, [model, c_long] + [POINTER(c_double)] * 7),
        "pv_set_folder": (c_int, [model, c_char_p]),
        "pv_set_restart": (c_int, [model, POINTER(c_ubyte)]),
        "pv_select": (c_int, [model, c_char_p]),
        "pv_set_phases": (c_int, [model, c_int]),
        "pv_set_spinup_mode": (c_int, [model, c_int]),
        "pv_get_spinup_mode": (c_int, [model]),
        "pv_run": (c_int, [model]),
        "pv_start": (c_int, [model]),
        "pv_step": (c_int, [model, c_long]),
        "pv_done": (c_int, [model]),
        "pv_set_day_weather": (c_int, [model, c_char_p, c_double]),
        "pv_day_weather": (c_int, [model, c_char_p, POINTER(c_double)]),
        "pv_days": (c_long, [model]),
        "pv_selection": (c_long, [model, POINTER(c_int), c_long]),
        "pv_series": (c_long, [model, c_char_p, POINTER(c_double), c_long]),
        "pv_values": (c_long, [model, POINTER(ctypes.c_float), c_long]),
        "pv_dates": (c_long, [model, POINTER(c_int), POINTER(c_int), POINTER(c_int), c_long]),
        "pv_phases": (c_long, [model, POINTER(c_int), c_long]),
        "pv_ydays": (c_long, [model, POINTER(c_int), c_long]),
        "pv_record_dates": (c_long, [model, POINTER(c_int), POINTER(c_int), POINTER(c_int), c_long]),
        "pv_value": (c_int, [model, c_char_p, POINTER(c_double)]),
        "pv_alias_series": (c_long, [model, c_char_p, POINTER(c_double), c_long, POINTER(c_char_p)]),
        "pv_get_restart": (c_int, [model, POINTER(c_ubyte)]),
        "pv_spinup_years": (c_int, [model]),
        "pv_describe_run": (c_long, [c_char_p, c_char_p, c_long]),
    }
    optional = {"pv_describe_run"}  # an older library goes without: the exporter's process describes
    for name, (restype, argtypes) in sig.items():
        if name in optional and not hasattr(lib, name):
            continue
        f = getattr(lib, name)
        f.restype = restype
        f.argtypes = argtypes


_lock = threading.Lock()
_loaded: Optional[ctypes.CDLL] = None


def load_library() -> ctypes.CDLL:
    """The loaded library (loaded once per process; see library_candidates).

    >>> load_library().pv_version()
    b'0.1'
    """
    global _loaded
    with _lock:
        if _loaded is None:
            tried = []
            for path in library_candidates():
                if not os.path.exists(path):
                    tried.append(path + " (missing)")
                    continue
                try:
                    lib = ctypes.CDLL(path)
                except OSError as e:
                    tried.append("{} ({})".format(path, e))
                    continue
                _declare(lib)
                lib.path = path
                _loaded = lib
                break
            if _loaded is None:
                raise LibraryNotFound("libpointvesk.so not found: build it (cmake --build build), install it "
                                      "(cmake --install), or set POINTVESK_LIB to its file; tried: " +
                                      ("; ".join(tried) or "no place to look (POINTVESK_LIB unset, no source tree, no "
                                                             "pkg-config file of pointvesk, no pointvesk on the PATH)"))
        return _loaded


def encode(text: str) -> bytes:
    return os.fsencode(text) if isinstance(text, (str, os.PathLike)) else bytes(text)


def decode(raw: Optional[bytes]) -> str:
    return raw.decode("utf-8", "replace") if raw else ""
