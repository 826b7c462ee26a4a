"""Particle files of both layouts, against vankimp --script and the file text itself."""

import numpy as np
import pytest

import ionsurface
from conftest import run_script

HEADER_B = ["  header line"] * 12
HEADER_S = ["  header line"] * 35


def b_row(n, energy, depth, x, y, z):
    row = "B" + str(n).rjust(8) + " " + f"{energy:12.4f}" + " " * 4 + f"{depth:11.4f}" + " " * 23
    row += f"{x:10.6f}{y:10.6f}{z:10.6f}"
    assert len(row) == 90
    return row


def s_row(n, energy, depth, x, y, z, tokens=None):
    parts = tokens or ["S", str(n), "1", f"{energy:.4f}", f"{depth:.4f}", "0.0", "0.0", f"{x:.6f}", f"{y:.6f}", f"{z:.6f}"]
    row = " ".join(parts)
    return row + " " * (89 - len(row))


def particles(count, seed=1):
    rng = np.random.default_rng(seed)
    d = rng.normal(size=(count, 3))
    d /= np.linalg.norm(d, axis=1)[:, None]
    return rng.uniform(10, 2000, count), rng.uniform(0, 50, count), d


def test_b_rows_read_as_vankimp_imports_them(tmp_path):
    energy, depth, d = particles(60)
    rows = [b_row(i + 1, energy[i], depth[i], *d[i]) for i in range(60)]
    path = tmp_path / "b.txt"
    path.write_bytes(("\r\n".join(HEADER_B + rows[:30] + ["a line of another length"] + rows[30:]) + "\r\n").encode())
    f = ionsurface.read_particles(path)
    assert f.layout == "B" and len(f.particles) == 60 and f.messages == []
    assert f.particles.dtype.names == ("energy", "depth", "dir_x", "dir_y", "dir_z")
    np.testing.assert_allclose(f.particles["energy"], np.round(energy, 4), atol=1e-9)
    np.testing.assert_allclose(f.particles["depth"], np.round(depth, 4), atol=1e-9)
    np.testing.assert_allclose(f.particles["dir_x"], np.round(d[:, 0], 6), atol=1e-12)
    out = run_script("vankimp", tmp_path, "open b.txt\nprint particles\nprint average-energy\n")
    count, average = out.split()
    assert int(count) == 60 and f.average_energy == float(average)


def test_s_rows_with_a_missing_and_a_bad_token(tmp_path):
    energy, depth, d = particles(40, seed=2)
    rows = [s_row(i + 1, energy[i], depth[i], *d[i]) for i in range(40)]
    rows[5] = s_row(0, 0, 0, 0, 0, 0, tokens=["S", "6", "1", "12.5", "3.0", "0", "0", "0.5", "0.5"])  # token 9 missing
    rows[9] = s_row(0, 0, 0, 0, 0, 0, tokens=["S", "10", "1", "x", "1", "2", "3", "4", "5", "6"])
    path = tmp_path / "s.txt"
    path.write_text("\n".join(HEADER_S + rows) + "\n")
    f = ionsurface.read_particles(path)
    assert f.layout == "S" and len(f.particles) == 40
    assert any("Error in adding text to string list in 41. row." in m for m in f.messages)
    # after the missing token every later row is read one token to the left
    assert f.particles["energy"][6] == 1.0 and f.particles["depth"][6] == float(f"{energy[6]:.4f}")
    assert f.particles["dir_y"][6] == float(f"{d[6, 0]:.6f}")
    out = run_script("vankimp", tmp_path, "open s.txt\nprint particles\nprint average-energy\n")
    count, average = out.split()[-2:]
    assert int(count) == 40 and f.average_energy == float(average)


def test_vankimp_fixtures(source_dir):
    data = source_dir / "vankimp" / "tests" / "data"
    crlf = ionsurface.read_particles(data / "b_rows_crlf.txt")
    plain = ionsurface.read_particles(data / "b_rows_no_final_newline.txt")
    assert crlf.layout == plain.layout == "B"
    assert len(crlf.particles) > 0
    assert crlf.particles[0]["energy"] == 400.0 and crlf.particles[1]["dir_z"] == pytest.approx(0.284878)


def test_particle_file_errors(tmp_path):
    short = tmp_path / "short.txt"
    short.write_text("\n".join(HEADER_B) + "\n")
    with pytest.raises(ValueError, match="Wrong file content"):
        ionsurface.read_particles(short)
    energy, depth, d = particles(30)
    rows = [b_row(i + 1, energy[i], depth[i], *d[i]) for i in range(30)]
    rows[20] = rows[20][:10] + "  abc.defgh " + rows[20][22:]
    bad = tmp_path / "bad.txt"
    bad.write_text("\n".join(HEADER_B + rows) + "\n")
    with pytest.raises(ValueError, match=r"line 33, field Energy \(columns 11 to 22\)"):
        ionsurface.read_particles(bad)
    assert len(ionsurface.read_particles(bad, multi_file=True).particles) == 30  # read as 0 there
    binary = tmp_path / "binary.txt"
    binary.write_bytes(b"\0" * 100)
    with pytest.raises(ValueError, match="not a text file"):
        ionsurface.read_particles(binary)
    with pytest.raises(FileNotFoundError):
        ionsurface.read_particles(tmp_path / "missing.txt")
