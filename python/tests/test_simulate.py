"""The simulator in the process against kven3n --json, its threads, interruption and errors."""

import os
import signal
import threading
import time

import numpy as np
import pytest

import ionsurface
from conftest import run_kven3n


def without_layout(j):
    j = dict(j, run=dict(j["run"]))
    for key in ("threads", "streams"):
        j["run"].pop(key)
    return j


@pytest.mark.parametrize("example", ["layers", "leis-nickel"])
def test_counter_generator_gives_the_program_results_whatever_the_threads(source_dir, tmp_path, example):
    kven_in = source_dir / "kven3n" / "examples" / example / "kven.in"
    program = run_kven3n(tmp_path, kven_in, "--generator", "counter")
    assert ionsurface.simulate(kven_in) == program  # counter generator and one thread by default
    two = ionsurface.simulate(kven_in.read_text(), threads=2)  # the input as text
    assert two["run"]["threads"] == 2 and without_layout(two) == without_layout(program)


def test_classic_generator_on_one_thread_is_the_single_stream_program(source_dir, tmp_path):
    kven_in = source_dir / "kven3n" / "tests" / "data" / "golden" / "kven.in"
    program = run_kven3n(tmp_path, kven_in)
    assert ionsurface.simulate(kven_in, generator="classic") == program


def test_histories_and_seed_replace_those_of_the_input(source_dir):
    kven_in = source_dir / "kven3n" / "examples" / "layers" / "kven.in"
    r = ionsurface.simulate(kven_in, histories=300, seed=99)
    assert r["run"]["histories"] == 300 and r["run"]["seed"] == 99 and r["input"]["IR"] == 99


def test_the_lock_is_released_and_ctrl_c_stops_the_run(source_dir):
    kven_in = source_dir / "kven3n" / "examples" / "leis-nickel" / "kven.in"
    ticks = 0
    stop = threading.Event()

    def count():
        nonlocal ticks
        while not stop.is_set():
            ticks += 1

    counter = threading.Thread(target=count)
    counter.start()
    ionsurface.simulate(kven_in, histories=3000)
    stop.set()
    counter.join()
    assert ticks > 1000  # Python code ran beside the simulation

    timer = threading.Timer(0.5, lambda: os.kill(os.getpid(), signal.SIGINT))
    start = time.monotonic()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        ionsurface.simulate(kven_in, histories=10**8, threads=2)
    assert time.monotonic() - start < 30


def test_errors(source_dir, tmp_path):
    good = (source_dir / "kven3n" / "examples" / "layers" / "kven.in").read_text()
    with pytest.raises(FileNotFoundError):
        ionsurface.simulate(tmp_path / "kven.in")
    with pytest.raises(ValueError, match=r"value 9 \(THETA2\): \"O.05\" is not a number"):
        ionsurface.simulate(good.replace("0.05", "O.05", 1))
    with pytest.raises(ValueError, match="lies outside 1..92"):
        ionsurface.simulate(good.replace("5 0 2 0", "5 0 95 0", 1))
    with pytest.raises(ValueError, match="choose 'classic' or 'counter'"):
        ionsurface.simulate(good, generator="fast")
    with pytest.raises(ValueError, match="histories = 10000000000: a whole number"):
        ionsurface.simulate(good, histories=10**10)
    with pytest.raises(ValueError, match="0 <= incidence < 90"):
        ionsurface.simulate(good, incidence=90)
    with pytest.raises(ValueError, match="at least one thread"):
        ionsurface.simulate(good, threads=0)
    with pytest.raises(FileNotFoundError):
        ionsurface.simulate(good, scoef=tmp_path / "scoef.dat")
    bad_scoef = tmp_path / "bad_scoef.dat"
    bad_scoef.write_text("1 2 3\n")
    with pytest.raises(ValueError, match="bad_scoef.dat"):
        ionsurface.simulate(good, scoef=bad_scoef)


@pytest.mark.parametrize("stopping", ["icru49", "ls", "table"])
def test_stopping_models_give_the_program_results(source_dir, tmp_path, stopping):
    kven_in = source_dir / "kven3n" / "examples" / "leis-nickel" / "kven.in"
    text = kven_in.read_text().replace(" 100000 ", " 500 ", 1)
    (tmp_path / "in").write_text(text)
    table = tmp_path / "lab.txt"
    table.write_text("Z1 Z2 E[keV] S[eV/(1e15atoms/cm2)]\n2 28 0.1 1.5\n2 28 2 6\n")
    if stopping == "table":
        options, kwargs = ["--stopping-table", str(table)], {"stopping_table": table}
    else:
        options, kwargs = ["--stopping", stopping], {"stopping": stopping}
    program = run_kven3n(tmp_path, tmp_path / "in", "--generator", "counter", *options)
    assert program["input"]["stopping"] == stopping
    assert ionsurface.simulate(text, **kwargs) == program


def test_stopping_errors(source_dir, tmp_path):
    good = (source_dir / "kven3n" / "examples" / "layers" / "kven.in").read_text()
    with pytest.raises(ValueError, match="choose 'zbl85', 'icru49' or 'ls'"):
        ionsurface.simulate(good, stopping="bethe")
    with pytest.raises(ValueError, match="covers hydrogen and helium ions only"):
        ionsurface.simulate(good.replace("5 0 2 0", "5 0 7 0", 1), stopping="icru49")
    with pytest.raises(FileNotFoundError):
        ionsurface.simulate(good, stopping_table=tmp_path / "none.txt")
    bad = tmp_path / "bad.txt"
    bad.write_text("Z1 Z2 E[keV] S[eV*A2]\n2 14 1 x\n")
    with pytest.raises(ValueError, match=r"bad.txt, line 2: the stopping \"x\""):
        ionsurface.simulate(good, stopping_table=bad)
    with pytest.raises(ValueError, match="exclude each other"):
        ionsurface.simulate(good, stopping="ls", stopping_table=bad)


def read_particle_rows(path):
    """The rows of a particle file of kven3n --particles, by its columns."""
    rows = path.read_text().splitlines()[12:]
    return [
        (r[1:10].strip(), float(r[10:22]), float(r[26:37]), int(r[37:49]), int(r[49:60]),
         float(r[60:70]), float(r[70:80]), float(r[80:90]))
        for r in rows
    ]


@pytest.mark.parametrize("threads, incidence", [(1, 0), (2, 60)])
def test_particles_are_those_of_the_particle_file(source_dir, tmp_path, threads, incidence):
    kven_in = source_dir / "kven3n" / "examples" / "layers" / "kven.in"
    program = run_kven3n(
        tmp_path, kven_in, "--generator", "counter", "--particles", "p.txt", "--incidence", str(incidence)
    )
    results, particles = ionsurface.simulate(kven_in, particles=True, threads=threads, incidence=incidence)
    assert without_layout(results) == without_layout(program)
    rows = read_particle_rows(tmp_path / "p.txt")
    s = results["summary"]
    assert len(particles) == len(rows) == s["backscattered"]["count"] + s["transmitted"]["count"]
    assert [r[0] for r in rows] == particles["fate"].tolist()
    assert [r[3] for r in rows] == particles["history"].tolist()
    assert [r[4] for r in rows] == particles["collisions"].tolist()
    for k, name in [(1, "energy"), (2, "depth"), (5, "dir_x"), (6, "dir_y"), (7, "dir_z")]:
        np.testing.assert_allclose(particles[name], [r[k] for r in rows], rtol=0, atol=5.1e-5 if k == 2 else 5.1e-7)
    # read_particles reads the file the program wrote with the same fields
    f = ionsurface.read_particles(tmp_path / "p.txt")
    np.testing.assert_allclose(f.particles["energy"], particles["energy"], atol=5.1e-7)


def test_all_particles_with_the_classic_generator(source_dir):
    results, particles = ionsurface.simulate(
        source_dir / "kven3n" / "tests" / "data" / "golden" / "kven.in", generator="classic", particles="all"
    )
    assert len(particles) == results["summary"]["histories"]
    assert (particles["fate"] == "stop").sum() == results["summary"]["implanted"]["count"]
    assert particles["history"].tolist() == list(range(1, len(particles) + 1))
    with pytest.raises(ValueError, match="choose False, True or 'all'"):
        ionsurface.simulate(source_dir / "kven3n" / "examples" / "layers" / "kven.in", particles="some")
