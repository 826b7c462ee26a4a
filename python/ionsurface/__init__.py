"""ionsurface: the ion-beam and photoelectron surface analysis suite from Python.

The readers are those of the programs (tofana, vankimp, pelisa, tabulo), and the simulator is
kven3n itself, run in this process, so every number agrees with the programs:

    read_chn(path)            a CHN spectrum as tofana loads it
    read_kven_out(path)       every block of a "kven.out", named as in "kven3n --json"
    read_particles(path)      a particle file as vankimp imports it (NumPy structured array)
    read_sdp(*paths)          the sections of an SDP series as pelisa reads them
    load_csv(path)            an integer CSV table as tabulo and pelisa read it
    read_vamas(path)          the header and every block of a VAMAS (ISO 14976) file
    simulate(input, ...)      a kven3n run; the results of "kven3n --json"
    tof_peak, time_shift, time_axis, energy_spectrum, kinematic_factor, detector_efficiency
                              the time-of-flight and energy axis of tofana

Errors are exceptions: OSError (FileNotFoundError, PermissionError, ...) when a file cannot be
opened or read, ValueError naming the file (always), the line and the field for bad content.
"""

import dataclasses
import datetime as _datetime
import os
import typing

import numpy as np

from . import _core
from ._kven_out import read_kven_out
from ._tof import (
    detector_efficiency,
    energy_spectrum,
    kinematic_factor,
    simulated_overlay,
    time_axis,
    time_shift,
    tof_peak,
)

__version__ = _core.__version__

__all__ = [
    "ChnSpectrum",
    "ParticleFile",
    "SdpSection",
    "detector_efficiency",
    "energy_spectrum",
    "kinematic_factor",
    "load_csv",
    "read_chn",
    "read_kven_out",
    "read_particles",
    "read_sdp",
    "read_vamas",
    "simulate",
    "simulated_overlay",
    "time_axis",
    "time_shift",
    "tof_peak",
]

_MONTHS = {m: i + 1 for i, m in enumerate("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split())}


def _path(path) -> str:
    p = os.fsdecode(os.fspath(path))
    if "\0" in p:
        raise ValueError(f"{p!r}: embedded null byte in a path")
    return p


@dataclasses.dataclass
class ChnSpectrum:
    """A CHN spectrum as tofana loads it.

    counts      numpy.int64 array of the raw channel contents, as many as the header's channel
                count says (512 to 16384; 1024 in most files)
    corrected   numpy.float64 array of the live-time-corrected counts, whole numbers:
                round(raw * real time / live time), halves to even, as tofana stores them
    real_time   real (clock) time of the measurement, seconds (ticks of 20 ms in the file)
    live_time   live time, seconds
    start       start of the measurement (datetime.datetime), or None when the date and time
                fields of the file do not hold a valid date
    title       the spectrum's name in tofana: the file name without folder and extension
    real_time_ticks, live_time_ticks
                the two times as stored, in ticks of 20 ms
    """

    counts: np.ndarray
    corrected: np.ndarray
    real_time: float
    live_time: float
    start: typing.Optional[_datetime.datetime]
    title: str
    real_time_ticks: int
    live_time_ticks: int


def _chn_start(date_time: bytes, seconds: bytes):
    # Date: day, three-letter month, two-digit year, a century marker ('1' for the 2000s);
    # then hours and minutes; the seconds stand apart.
    try:
        text = date_time.decode("ascii")
        day, month, year = int(text[0:2]), _MONTHS[text[2:5].capitalize()], int(text[5:7])
        year += 2000 if text[7] == "1" else 1900
        return _datetime.datetime(year, month, day, int(text[8:10]), int(text[10:12]), int(seconds.decode("ascii")))
    except (ValueError, KeyError, IndexError, UnicodeDecodeError):
        return None


def read_chn(path) -> ChnSpectrum:
    """Reads a CHN spectrum (a 32-byte header and its channels) as tofana loads it.

    Every channel the header counts is read (4128 bytes for 1024 channels). Returns a
    ChnSpectrum (see there for the fields and units). Raises OSError when the file cannot be
    opened or read, ValueError when it is shorter than its header and channels, does not begin
    with the CHN file type -1, gives a channel count outside 512..16384, holds a negative count,
    or its live time is 0 (tofana leaves such a spectrum out: its counts cannot be corrected).
    """
    p = _path(path)
    d = _core.read_chn(p)
    if d["corrected"] is None:
        raise ValueError(f"{p}: the live time (bytes 12 to 15) is 0: Live time is zero! Wrong spectrum {p}")
    return ChnSpectrum(
        counts=d["counts"],
        corrected=d["corrected"],
        real_time=d["real_time_ticks"] * 0.02,
        live_time=d["live_time_ticks"] * 0.02,
        start=_chn_start(d["start_date_time"], d["start_seconds"]),
        title=d["title"],
        real_time_ticks=d["real_time_ticks"],
        live_time_ticks=d["live_time_ticks"],
    )


@dataclasses.dataclass
class ParticleFile:
    """A particle file as vankimp imports it.

    particles       NumPy structured array, one record per particle row in file order, with the
                    float64 fields energy (eV), depth (Angstrom, below the surface), dir_x (the
                    direction cosine along the depth axis), dir_y and dir_z
    layout          "B" (fixed columns, data from line 13) or "S" (blank-separated tokens, data
                    from line 36), decided by the first letter of line 37
    average_energy  the average energy of the rows whose energy was read, eV, as vankimp shows
                    it ("A.E.:", rounded to 4 decimals); 0 when there is none
    line_count      the lines of the file
    messages        vankimp's messages about S rows that lack a token or hold one that is not a
                    number (such rows are still particles; their unread fields stay 0)
    """

    particles: np.ndarray
    layout: str
    average_energy: float
    line_count: int
    messages: typing.List[str]


def read_particles(path, *, multi_file: bool = False) -> ParticleFile:
    """Reads a VANK particle file (B or S rows) with vankimp's rules.

    Only particle rows become records: a B row is exactly 90 characters starting with 'B'
    (energy in columns 11-22, depth 27-37, direction cosines 61-70, 71-80, 81-90), an S row
    exactly 89 characters starting with 'S' (tokens 3, 4, 7, 8, 9). multi_file=True reads as
    vankimp's multi-file mode (a field that is not a number reads as 0; S rows by columns).
    The interpreter lock is released while the file is read.

    Returns a ParticleFile. Raises OSError when the file cannot be opened or read, ValueError
    for a file of fewer than 37 lines or with an empty line 37 ("PATH: Wrong file content!!"), a
    B-row field that is not a number (naming the line, the field and its columns) and a file
    that holds binary data.
    """
    p = _path(path)
    d = _core.read_particles(p, multi_file)
    return ParticleFile(
        particles=d["particles"],
        layout=d["layout"],
        average_energy=float(d["average_energy_text"]),
        line_count=d["line_count"],
        messages=list(d["messages"]),
    )


@dataclasses.dataclass
class SdpSection:
    """One energy section of an SDP series as pelisa reads it.

    counts          numpy.int32 array, one row per file, one column per energy point
    energies        binding energy of each column, eV: energy_first + i * energy_step
    energy_first    binding energy of column 0, eV ("Emax")
    energy_last     binding energy of the last column as given in the header, eV ("EMin")
    energy_step     step per column, eV
    """

    counts: np.ndarray
    energies: np.ndarray
    energy_first: float
    energy_last: float
    energy_step: float


def read_sdp(*paths) -> typing.List[SdpSection]:
    """Reads one SDP file, or several as one series (row f of every section from file f).

    Every file must hold the sections of the first with as many values. Returns a list of
    SdpSection, one per section. Raises OSError when a file cannot be opened or read and
    ValueError naming the file and line for bad content (a value that is not an integer, an
    empty line where a header or value is expected, a header of fewer than three numbers, a
    file with fewer sections or values than the first).
    """
    if len(paths) == 1 and isinstance(paths[0], (list, tuple)):
        paths = tuple(paths[0])
    if not paths:
        raise ValueError("read_sdp: no file given")
    sections = []
    for s in _core.read_sdp([_path(p) for p in paths]):
        width = s["counts"].shape[1]
        energies = np.arange(width) * s["energy_step"] + s["energy_first"]
        sections.append(
            SdpSection(
                counts=s["counts"],
                energies=energies,
                energy_first=s["energy_first"],
                energy_last=s["energy_last"],
                energy_step=s["energy_step"],
            )
        )
    return sections


def load_csv(path) -> typing.List[np.ndarray]:
    """Reads a table of comma-separated integers as tabulo's LoadCSV and pelisa read it.

    Lines starting with '#' are comments; every other line, an empty one too, is one row. A
    field is a signed 32-bit integer (decimal, or hexadecimal after '$', 'x', 'X' or "0x");
    empty fields at the end of a line add nothing. Returns one numpy.int32 array per row (rows
    may differ in length; numpy.vstack(rows) makes a table of equal rows). Raises OSError when
    the file cannot be opened or read, ValueError naming the file, line and field that is not
    an integer.
    """
    return _core.load_csv(_path(path))


def read_vamas(path) -> dict:
    """Reads a VAMAS file (ISO 14976) with pelisa's reader, values as written (no conversion).

    Returns {"header": {...}, "blocks": [{...}, ...]}. The keys are the names of the format
    description in snake case ("experiment_mode", "analysis_source_characteristic_energy"); the
    single-line parameters are strings as written. Each block also holds "region" ("C 1s"),
    "line" (its first line), "block_comment", "experimental_variable_values",
    "additional_numerical_parameters", "abscissa" (numpy.float64, one value per point: start plus
    i times increment, or as written in IRREGULAR files), "abscissa_start",
    "abscissa_increment" and "corresponding_variables", a list of {"label", "units", "minimum",
    "maximum", "values"} with the values as a numpy.float64 array. Parameters that blocks after
    the first leave out (the header's inclusion or exclusion list) are those of the first block.
    Raises OSError when the file cannot be opened or read, ValueError naming the file, block and
    line for bad content (a wrong first line, a truncated file, a value that is not a number, an
    unknown mode or technique, a map file, a value count that disagrees with the block).
    """
    return _core.read_vamas(_path(path))


def _installed_scoef():
    here = os.path.dirname(os.path.abspath(__file__))
    candidates = [
        os.path.join(here, "scoef.dat"),  # the build tree
        os.path.normpath(os.path.join(here, "..", "..", "..", "..", "share", "kven3n", "scoef.dat")),
        "/usr/local/share/kven3n/scoef.dat",
        "/usr/share/kven3n/scoef.dat",
    ]
    for c in candidates:
        if os.path.isfile(c):
            return c
    return None


def simulate(
    input,
    *,
    histories: typing.Optional[int] = None,
    threads: int = 1,
    generator: str = "counter",
    seed: typing.Optional[int] = None,
    incidence: float = 0.0,
    particles=False,
    scoef=None,
    stopping: str = "zbl85",
    stopping_table=None,
):
    """Runs the simulator kven3n in this process and returns its results.

    input       the path of a "kven.in" (str or os.PathLike), or its text (a str holding a
                line end)
    histories   the number of histories NH in place of the one in the input
    threads     streams of histories run on as many threads
    generator   "counter" (Philox, the same numbers for any threads) or "classic" (the
                simulator's own generator; one thread gives exactly the single-stream program)
    seed        the generator seed IR in place of the one in the input (0: 123719)
    incidence   angle of incidence to the inward surface normal, degrees (0 <= incidence < 90),
                as "kven3n --incidence"
    particles   True: also the particles that leave the target (backscattered and
                transmitted); "all": also those that stop inside it
    scoef       the coefficient table; by default "scoef.dat" in the folder of the input file
                (the current folder for input text), else the copy installed with the suite
    stopping    the electronic stopping, as "kven3n --stopping": "zbl85" (the classic model),
                "icru49" (ICRU Report 49, hydrogen and helium ions) or "ls" (Lindhard-Scharff)
    stopping_table  a table of stopping cross-sections in place of a model, as
                "kven3n --stopping-table" (a path)

    Returns the object that "kven3n --json" writes, as dicts and lists (json.load of that file
    gives an equal object): "program", "run", "input", "summary" (counts, fractions with their
    binomial errors, mean energies in eV and mean depth in Angstrom with their standard
    errors) and "histograms" (depth classes in Angstrom, energy-angle tables of E0/100 classes
    by angle classes in degrees, the backscattered spectrum in keV). The interpreter lock is
    released while the run goes on; Ctrl+C stops it and raises KeyboardInterrupt.

    With particles, returns (results, particles): a NumPy structured array, one record per
    particle in history order with the fields of read_particles (float64 energy in eV, depth
    in Angstrom, dir_x, dir_y, dir_z) and the further columns of "kven3n --particles":
    history (int64, from 1), fate ("back", "trans" or "stop") and collisions (int32). depth is
    where a stopped particle came to rest, and for a particle that left the deepest point it
    reached; x is the depth axis pointing into the target, so backscattered particles have
    dir_x < 0. The records are those "kven3n --particles" writes, unrounded.

    Raises OSError when a file cannot be opened, ValueError for bad input (naming the file,
    record, line and value) and bad arguments.
    """
    if isinstance(input, str) and ("\n" in input or "\r" in input):
        text, path, name = input, "", "kven.in text"
        folder = os.getcwd()
    else:
        path = _path(input)
        text, name = "", path
        folder = os.path.dirname(os.path.abspath(path))
    if scoef is None:
        local = os.path.join(folder, "scoef.dat")
        scoef = local if os.path.isfile(local) else _installed_scoef()
        if scoef is None:
            raise FileNotFoundError(f"scoef.dat: neither in {folder} nor installed with the suite; pass scoef=PATH")
    if particles not in (False, True, "all"):
        raise ValueError(f"particles = {particles!r}: choose False, True or 'all'")
    return _core.simulate(
        text, path, name, _path(scoef), histories, seed, int(threads), str(generator),
        float(incidence), bool(particles),
        particles == "all", str(stopping), "" if stopping_table is None else _path(stopping_table),
    )
