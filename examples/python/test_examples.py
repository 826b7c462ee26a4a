"""The examples run to their end and write their pictures."""

import pathlib
import subprocess
import sys

import pytest

HERE = pathlib.Path(__file__).resolve().parent


@pytest.mark.parametrize(
    "script, args",
    [
        ("chn_series_energy.py", [""]),
        ("helium_scan.py", ["1000"]),
        ("angular_distribution.py", ["5000"]),
    ],
)
def test_example(tmp_path, script, args):
    picture = tmp_path / "picture.png"
    r = subprocess.run(
        [sys.executable, str(HERE / script), *args, str(picture)], cwd=tmp_path, capture_output=True, text=True
    )
    assert r.returncode == 0, r.stderr
    assert picture.stat().st_size > 10000 and "wrote" in r.stdout
