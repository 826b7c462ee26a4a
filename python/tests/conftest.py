"""Shared fixtures: the folders of the build and the sources, the programs of the build, and
helpers that run them as a user would."""

import json
import os
import pathlib
import shutil
import struct
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("IONSURFACE_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
BUILD_DIR = pathlib.Path(os.environ.get("IONSURFACE_BUILD_DIR", SOURCE_DIR / "build" / "release"))


def program(name):
    path = BUILD_DIR / name / name
    if not path.exists():
        pytest.skip(f"{name} is not built in {BUILD_DIR}")
    return path


@pytest.fixture
def source_dir():
    return SOURCE_DIR


def run_script(name, folder, script, *args):
    """Runs `name --script` on the text `script` in `folder`; returns its standard output."""
    path = pathlib.Path(folder) / "commands.txt"
    path.write_text(script)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C")
    r = subprocess.run(
        [str(program(name)), "--script", str(path), *args], cwd=folder, capture_output=True, text=True, env=env
    )
    assert r.returncode == 0, r.stderr
    return r.stdout


def run_kven3n(folder, kven_in, *options):
    """Runs kven3n --json on `kven_in` (a path) in `folder`; returns the JSON results."""
    folder = pathlib.Path(folder)
    shutil.copy(kven_in, folder / "kven.in")
    shutil.copy(SOURCE_DIR / "kven3n" / "data" / "scoef.dat", folder / "scoef.dat")
    r = subprocess.run(
        [str(program("kven3n")), "--json", "run.json", *options], cwd=folder, capture_output=True, text=True
    )
    assert r.returncode == 0, r.stderr
    with open(folder / "run.json") as f:
        return json.load(f)


def chn_bytes(raw, real_time=1000, live_time=800, date=b"12Dec261", time=b"1405", seconds=b"07", channels=1024):
    """A CHN record of `channels` channels (the missing ones 0)."""
    record = bytearray(32 + 4 * channels)
    struct.pack_into("<hhh", record, 0, -1, 1, 1)
    record[6:8] = seconds
    struct.pack_into("<ii", record, 8, real_time, live_time)
    record[16:24] = date
    record[24:28] = time
    struct.pack_into("<hH", record, 28, 0, channels)
    values = list(raw) + [0] * (channels - len(raw))
    struct.pack_into(f"<{channels}i", record, 32, *values)
    return bytes(record)


@pytest.fixture
def demo_series(tmp_path):
    """The twelve CHN spectra of tofana's demo sputter series."""
    folder = tmp_path / "series"
    folder.mkdir()
    subprocess.run(["python3", str(SOURCE_DIR / "tofana" / "tools" / "make-demo-series.py"), str(folder)], check=True)
    return sorted(folder.glob("scan*.chn"))
