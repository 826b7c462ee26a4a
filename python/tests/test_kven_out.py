"""The whole "kven.out" against the JSON results of the same run, and against tofana's reader
of its spectrum."""

import math

import numpy as np
import pytest

import ionsurface
from conftest import run_kven3n

def run_golden(source_dir, tmp_path):
    results = run_kven3n(tmp_path, source_dir / "kven3n" / "tests" / "data" / "golden" / "kven.in")
    return results, ionsurface.read_kven_out(tmp_path / "kven.out")


def test_every_block_agrees_with_the_json_results(source_dir, tmp_path):
    j, out = run_golden(source_dir, tmp_path)
    assert out["run"]["seed"] == j["run"]["seed"] and out["run"]["histories"] == j["run"]["histories"]
    assert not out["run"]["ended_prematurely"]
    for key in ("E0KEV", "Z1", "THETA2", "IR", "EF_eV", "CW"):
        assert out["input"][key] == pytest.approx(j["input"][key], abs=0.5 if key in ("EF_eV", "CW") else 5e-3)
    assert len(out["input"]["layers"]) == len(j["input"]["layers"])
    for mine, theirs in zip(out["input"]["layers"], j["input"]["layers"]):
        assert mine["RHO"] == pytest.approx(theirs["RHO"], abs=5e-4)
        assert [e["T"] for e in mine["elements"]] == pytest.approx([e["T"] for e in theirs["elements"]], abs=5e-4)
    for cls in ("backscattered", "transmitted", "implanted"):
        for key in ("count", "fraction", "fraction_error"):
            assert out["summary"][cls][key] == pytest.approx(j["summary"][cls][key], rel=1e-12)
    for cls in ("backscattered", "transmitted"):
        assert out["summary"][cls]["mean_energy_eV"] == round(j["summary"][cls]["mean_energy_eV"])
    assert out["summary"]["implanted"]["mean_depth_A"] == round(j["summary"]["implanted"]["mean_depth_A"])
    h, jh = out["histograms"], j["histograms"]
    np.testing.assert_array_equal(h["depth"]["counted"], jh["depth"]["counted"])
    np.testing.assert_allclose(h["depth"]["folded"], np.round(jh["depth"]["folded"], 1), atol=0.051)
    for table in ("transmitted", "backscattered"):
        np.testing.assert_array_equal(h[table]["counted"], jh[table]["counted"])
        np.testing.assert_array_equal(h[table]["folded"], np.trunc(jh[table]["folded"]))
        np.testing.assert_array_equal(h[table]["upper_angle_edges_deg"], np.trunc(jh[table]["upper_angle_edges_deg"]))
    s, js = h["backscattered_spectrum"], jh["backscattered_spectrum"]
    np.testing.assert_array_equal(s["counts"], js["counts"])
    np.testing.assert_allclose(s["lower_edges_keV"], js["lower_edges_keV"], atol=5e-4)
    assert s["angle_window_deg"] == js["angle_window_deg"]
    # tofana's own reader of the spectrum block sees the same table
    from ionsurface import _core

    table = _core.read_kven_table(str(tmp_path / "kven.out"))
    np.testing.assert_array_equal(table["counts"], s["counts"])


def test_blocks_left_out_are_zeros(source_dir, tmp_path):
    text = (source_dir / "kven3n" / "tests" / "data" / "golden" / "kven.in").read_text().splitlines()
    text[1] = "1 1 0 90"  # an empty spectrum window: no spectrum block
    (tmp_path / "in.txt").write_text("\n".join(text) + "\n")
    j = run_kven3n(tmp_path, tmp_path / "in.txt")
    out = ionsurface.read_kven_out(tmp_path / "kven.out")
    assert out["histograms"]["backscattered_spectrum"] is None and j["histograms"]["backscattered_spectrum"] is None


def test_bad_files(source_dir, tmp_path):
    j, _ = run_golden(source_dir, tmp_path)
    lines = (tmp_path / "kven.out").read_bytes().decode().split("\n")
    k = next(i for i, line in enumerate(lines) if line.startswith(" VANK RESULTS:"))
    broken = list(lines)
    broken[k + 2] = broken[k + 2][:5] + "xx" + broken[k + 2][7:]
    (tmp_path / "broken.out").write_text("\n".join(broken))
    with pytest.raises(ValueError, match=rf"broken.out, line {k + 3}: backscattered count \(columns 2 to 11\)"):
        ionsurface.read_kven_out(tmp_path / "broken.out")
    (tmp_path / "cut.out").write_text("\n".join(lines[: k + 20]))
    with pytest.raises(ValueError, match="cut.out"):
        ionsurface.read_kven_out(tmp_path / "cut.out")
    with pytest.raises(ValueError, match="not found"):
        ionsurface.read_kven_out(source_dir / "tofana" / "tests" / "data" / "no_table_header.kven.out")
    with pytest.raises(FileNotFoundError):
        ionsurface.read_kven_out(tmp_path / "missing.out")


def test_asterisks_read_as_missing(source_dir, tmp_path):
    run_golden(source_dir, tmp_path)
    lines = (tmp_path / "kven.out").read_bytes().decode().split("\n")
    k = next(i for i, line in enumerate(lines) if line.startswith(" VANK RESULTS:"))
    lines[k + 2] = lines[k + 2][:59] + "**********" + lines[k + 2][69:]
    (tmp_path / "wide.out").write_text("\n".join(lines))
    assert math.isnan(ionsurface.read_kven_out(tmp_path / "wide.out")["summary"]["backscattered"]["mean_energy_eV"])
