"""VAMAS files: pelisa writes, ionsurface.read_vamas reads back the numbers pelisa shows."""

import numpy as np
import pytest

import ionsurface
from conftest import run_script

FORMAT = "VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4"


def test_written_series_reads_back_as_pelisa_shows_it(source_dir, tmp_path):
    data = source_dir / "pelisa" / "tests" / "data"
    out = run_script(
        "pelisa",
        tmp_path,
        f"open {data / 'two_sections_a.1'} {data / 'two_sections_b.1'}\nsave-vamas series.vms\n"
        "open series.vms\nprint sections\nprint row 0\nprint row 1\n",
    )
    lines = out.splitlines()
    f = ionsurface.read_vamas(tmp_path / "series.vms")
    assert f["header"]["experiment_mode"] == "NORM" and f["header"]["scan_mode"] == "REGULAR"
    blocks = f["blocks"]
    assert [b["region"] for b in blocks] == ["Section 1", "Section 1", "Section 2", "Section 2"]
    first = lines[1].split("\t")
    np.testing.assert_allclose(blocks[0]["abscissa"], float(first[1]) + float(first[3]) * np.arange(int(first[4])))
    for k in (0, 1):
        (intensity,) = blocks[k]["corresponding_variables"]
        assert intensity["values"].tolist() == list(map(float, lines[3 + k].split()))
    assert blocks[1]["sample_identifier"] == "two_sections_b.1"


def test_irregular_block_with_two_variables(tmp_path):
    lines = [FORMAT, "lab", "", "", "exp", "0", "NOEXP", "IRREGULAR", "0", "0", "0", "0", "0", "1",
             "id", "sample", "2025", "1", "2", "3", "4", "5", "0", "1", "a comment", "UPS", "He I",
             "21.22", "0", "0", "0", "0", "0", "FAT", "5", "1", "4.2", "0", "0", "0", "0", "0",
             "Au", "VB", "-1", "3", "binding energy", "eV", "counts", "d", "rate", "c/s",
             "pulse counting", "1", "1", "0", "0", "0", "0", "0", "6", "0", "1", "1", "3", "2", "4",
             "0.0", "1", "2", "0.5", "3", "4", "end of experiment"]
    path = tmp_path / "irregular.vms"
    path.write_text("\r\n".join(lines) + "\r\n")
    (b,) = ionsurface.read_vamas(path)["blocks"]
    assert b["technique"] == "UPS" and b["block_comment"] == ["a comment"]
    assert b["abscissa_label"] == "binding energy" and b["abscissa"].tolist() == [0.0, 0.5]
    assert [v["label"] for v in b["corresponding_variables"]] == ["counts", "rate"]
    assert b["corresponding_variables"][1]["values"].tolist() == [2.0, 4.0]
    assert "sputtering_source_energy" not in b


@pytest.mark.parametrize(
    "text, message",
    [
        ("not a VAMAS file\n", "line 1: the first line is not"),
        (FORMAT + "\nlab\n", "line 3: the file ends where the instrument model identifier is expected"),
        (FORMAT + "\na\nb\nc\nd\n0\nMAP\n", "line 7: map blocks are not a spectrum series"),
    ],
)
def test_bad_files_name_the_line(tmp_path, text, message):
    path = tmp_path / "bad.vms"
    path.write_text(text)
    with pytest.raises(ValueError, match=message):
        ionsurface.read_vamas(path)
    with pytest.raises(FileNotFoundError):
        ionsurface.read_vamas(tmp_path / "missing.vms")
