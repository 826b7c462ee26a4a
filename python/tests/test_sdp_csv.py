"""SDP series and CSV tables, against pelisa --script and the loader's rules."""

import numpy as np
import pytest

import ionsurface
from conftest import run_script


def test_two_sdp_files_as_pelisa_reads_them(source_dir, tmp_path):
    data = source_dir / "pelisa" / "tests" / "data"
    sections = ionsurface.read_sdp(data / "two_sections_a.1", data / "two_sections_b.1")
    assert [s.counts.shape for s in sections] == [(2, 5), (2, 3)]
    out = run_script(
        "pelisa",
        tmp_path,
        f"open {data / 'two_sections_a.1'} {data / 'two_sections_b.1'}\nprint sections\n"
        "print row 0\nprint row 1\nsection 2\nprint row 0\nprint row 1\n",
    )
    lines = out.splitlines()
    for k, s in enumerate(sections):
        fields = lines[1 + k].split("\t")
        assert float(fields[1]) == s.energy_first and float(fields[2]) == s.energy_last
        assert float(fields[3]) == s.energy_step and int(fields[4]) == s.counts.shape[1]
    rows = [list(map(int, line.split())) for line in lines[3:]]
    assert rows == [sections[0].counts[0].tolist(), sections[0].counts[1].tolist(),
                    sections[1].counts[0].tolist(), sections[1].counts[1].tolist()]
    np.testing.assert_allclose(sections[0].energies, 1200 - 0.1 * np.arange(5))


def test_one_file_of_one_section(source_dir, tmp_path):
    path = source_dir / "pelisa" / "tests" / "data" / "one_section.1"
    (one,) = ionsurface.read_sdp([path])
    out = run_script("pelisa", tmp_path, f"open {path}\nprint row 0\n")
    assert one.counts.tolist() == [list(map(int, out.split()))]


@pytest.mark.parametrize(
    "name, message",
    [
        ("data_line_not_integer.1", "line"),
        ("empty_header_line.1", "line"),
        ("short_header.1", "line"),
        ("header_not_a_number.1", "line"),
    ],
)
def test_bad_sdp_files(source_dir, name, message):
    path = source_dir / "pelisa" / "tests" / "data" / name
    with pytest.raises(ValueError, match=message) as e:
        ionsurface.read_sdp(path)
    assert name in str(e.value)


def test_sdp_file_errors(tmp_path):
    with pytest.raises(FileNotFoundError):
        ionsurface.read_sdp(tmp_path / "missing.1")
    with pytest.raises(ValueError):
        ionsurface.read_sdp()


@pytest.mark.parametrize(
    "text, rows",
    [
        ("# comments only\n# and more\n", []),
        ("\n", [[]]),
        ("10,20\n", [[10, 20]]),
        ("10,20,30,40,\r\n", [[10, 20, 30, 40]]),
        (" 7,-8,$1F,,\n", [[7, -8, 31]]),
        ("1,2\n0x10,x11\n", [[1, 2], [16, 17]]),
    ],
)
def test_csv_tables(tmp_path, text, rows):
    path = tmp_path / "t.csv"
    path.write_bytes(text.encode())
    got = ionsurface.load_csv(path)
    assert [r.tolist() for r in got] == rows
    assert all(r.dtype == np.int32 for r in got)


def test_csv_fixtures_and_errors(source_dir, tmp_path):
    rows = ionsurface.load_csv(source_dir / "pelisa" / "tests" / "data" / "table_two_rows.csv")
    assert np.vstack(rows).tolist() == [[1, 2, 3, 4], [5, 6, 7, 8]]
    bad = tmp_path / "bad.csv"
    bad.write_text("1,2\n5,,6,\n")
    with pytest.raises(ValueError, match=r"bad.csv, line 2: '' is not a valid integer value"):
        ionsurface.load_csv(bad)
    big = tmp_path / "big.csv"
    big.write_text("2147483648\n")
    with pytest.raises(ValueError, match="line 1"):
        ionsurface.load_csv(big)
    with pytest.raises(FileNotFoundError):
        ionsurface.load_csv(tmp_path / "missing.csv")
