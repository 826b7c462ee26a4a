"""The simulator in the process against kven3n --json, its threads, interruption and errors."""

import os
import signal
import threading
import time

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
    with pytest.raises(ValueError, match="at least one thread"):
        ionsurface.simulate(good, threads=0)
    with pytest.raises(FileNotFoundError):
        ionsurface.simulate(good, scoef=tmp_path / "scoef.dat")
    bad_scoef = tmp_path / "bad_scoef.dat"
    bad_scoef.write_text("1 2 3\n")
    with pytest.raises(ValueError, match="bad_scoef.dat"):
        ionsurface.simulate(good, scoef=bad_scoef)
