"""A reader's complaint about a file's content names that file, whatever the reader."""

import pytest

import ionsurface

# (reader, file name, content): content each reader refuses.
CASES = [
    (ionsurface.read_particles, "two_lines.txt", b"first line\nsecond line\n"),
    (ionsurface.read_particles, "binary.txt", b"\0" * 100),
    (ionsurface.read_chn, "short.chn", b"\xff\xff" + b"\0" * 100),
    (ionsurface.read_sdp, "empty.1", b""),
    (ionsurface.read_sdp, "letters.1", b"10 1 0.1\nabc\n"),
    (ionsurface.load_csv, "letters.csv", b"1,2\nx\n"),
    (ionsurface.read_kven_out, "kven.out", b"no results here\n"),
]


@pytest.mark.parametrize("reader, name, content", CASES, ids=[f"{r.__name__}-{n}" for r, n, _ in CASES])
def test_value_error_names_the_file(tmp_path, reader, name, content):
    path = tmp_path / name
    path.write_bytes(content)
    with pytest.raises(ValueError) as e:
        reader(path)
    assert str(path) in str(e.value)


def test_value_error_of_a_series_names_its_files(tmp_path):
    first, second = tmp_path / "a.1", tmp_path / "b.1"
    first.write_bytes(b"")
    second.write_bytes(b"")
    with pytest.raises(ValueError) as e:
        ionsurface.read_sdp(first, second)
    assert str(first) in str(e.value)
