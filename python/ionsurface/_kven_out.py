"""Reader of the whole results file "kven.out" of kven3n, its blocks named as in "kven3n --json".

The file is written in fixed columns (Iw, Fw.d fields), so every field is read from its columns:
a field too narrow for its value is written as asterisks and reads as NaN (reals) or -1
(counts). Lines may end in CR LF or LF.
"""

import math
import os

import numpy as np

_TRANSMITTED = " Transmitted  Particles     energy - angle correlation"
_TRANSMITTED_FOLDED = " Transmitted Particles: Energy-Angle Correlation  ANY # COLLISIONS"
_BACKSCATTERED = " ALL Backscattered  Particles: Energy-Angle Correlation  ANY # COLLISIONS"
_FOLDED_NOTE = " corrected for energy loss straggling"
_SPECTRUM = " Backscattered  Particles:   angular range: "
_SPECTRUM_HEADER = " Energy [keV]  # of particles"
_PREMATURE = " VANK execution terminated prematurely."
_CLASSES = 100


class _Lines:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        if b"\0" in data:
            raise ValueError(f"{path}: not a text file (it holds binary data)")
        self.lines = data.decode("latin-1").replace("\r\n", "\n").split("\n")
        self.i = 0

    def error(self, line_index, what):
        return ValueError(f"{self.path}, line {line_index + 1}: {what}")

    def find(self, predicate, what, required=True):
        """Moves to the first line from the current one that satisfies predicate."""
        for k in range(self.i, len(self.lines)):
            if predicate(self.lines[k]):
                self.i = k
                return k
        if required:
            raise ValueError(f"{self.path}: {what} not found (is it a kven.out of kven3n?)")
        return None

    def line(self, k, what):
        if k >= len(self.lines):
            raise ValueError(f"{self.path}: the file ends before {what} (after line {len(self.lines)})")
        return self.lines[k]

    def field(self, k, first, last, name, integer=False):
        """The field in columns first..last (0-based, last excluded) of line k."""
        text = self.line(k, name)[first:last]
        stripped = text.strip()
        if stripped and set(stripped) == {"*"}:
            return -1 if integer else math.nan
        try:
            return int(stripped) if integer else float(stripped)
        except ValueError:
            raise self.error(k, f"{name} (columns {first + 1} to {last}): {text!r} is not a number") from None


def _run_header(f, d):
    k = f.find(lambda s: s.startswith("  Z1     M1     E0(keV)"), "the run parameters")
    widths = [("Z1", 4), ("M1", 8), ("E0KEV", 11), ("ALFA", 5), ("NH", 12), ("EF_eV", 8), ("CW", 8), ("IR", 12), ("THETA2", 7)]
    pos = 0
    for name, w in widths:
        d[name] = f.field(k + 1, pos, pos + w, name, integer=name in ("NH", "IR"))
        pos += w
    f.i = k + 2


def _target(f):
    layers = []
    while True:
        k = f.find(lambda s: s.startswith("     Target Layer ") or s.startswith(" Data for first layer"), "the target")
        if f.lines[k].startswith(" Data for first layer"):
            return layers
        v = k + 3  # the values under "depth(A)  rho(g/cm3) stopp.corr."
        layer = {
            "DX": f.field(v, 1, 13, "DX"),
            "RHO": f.field(v, 13, 25, "RHO"),
            "FSTOP": f.field(v, 25, 37, "FSTOP"),
            "elements": [],
        }
        e = v + 3
        while e < len(f.lines) and f.lines[e].strip():
            layer["elements"].append(
                {"ZT": f.field(e, 4, 8, "ZT"), "MT": f.field(e, 8, 16, "MT"), "T": f.field(e, 16, 23, "T")}
            )
            e += 1
        layers.append(layer)
        f.i = e


def _first_layer(f):
    k = f.find(lambda s: s.startswith(" Data for first layer material:  estim. Rp ="), "the first-layer report")
    return {
        "estimated_range_A": f.field(k, 44, 53, "estim. Rp"),
        "eps": f.field(k + 1, 6, 15, "eps"),
        "k": f.field(k + 1, 20, 26, "k"),
        "Sn_eV_per_A": f.field(k + 1, 32, 40, "Sn"),
        "Se_eV_per_A": f.field(k + 1, 50, 58, "Se"),
    }


def _summary(f):
    k = f.find(lambda s: s == " VANK RESULTS:", "the results summary (VANK RESULTS)")
    NH = f.field(k + 1, 1, 11, "histories", integer=True)
    IB = f.field(k + 2, 1, 11, "backscattered count", integer=True)
    EB = f.field(k + 2, 59, 69, "backscattered average energy")
    IT = f.field(k + 3, 1, 11, "transmitted count", integer=True)
    ET = f.field(k + 3, 59, 69, "transmitted average energy")
    II, depth = 0, 0.0
    f.i = k + 4
    if f.line(k + 4, "the end of the summary").startswith(" ") and "implanted ions" in f.lines[k + 4]:
        II = f.field(k + 4, 1, 11, "implanted count", integer=True)
        depth = f.field(k + 4, 59, 69, "average projected range")
        f.i = k + 5

    def fraction(n):
        return n / NH if NH > 0 else 0.0

    def fraction_error(n):
        if NH <= 0:
            return 0.0
        p = n / NH
        return math.sqrt(p * (1.0 - p) / NH)

    def particle_class(n):
        return {"count": n, "fraction": fraction(n), "fraction_error": fraction_error(n)}

    back = particle_class(IB)
    back["mean_energy_eV"] = EB
    tran = particle_class(IT)
    tran["mean_energy_eV"] = ET
    impl = particle_class(II)
    impl["mean_depth_A"] = depth
    return {"histories": NH, "backscattered": back, "transmitted": tran, "implanted": impl}


def _depth(f, cw):
    counted = np.zeros(_CLASSES, dtype=np.int64)
    folded = np.zeros(_CLASSES)
    lower = np.arange(_CLASSES) * float(cw)
    k = f.find(lambda s: s == "   1-D Particle Distribution :", "", required=False)
    if k is not None:
        first = k + 3
        for i in range(_CLASSES):
            r = first + i
            lower[i] = f.field(r, 1, 10, "lower depth")
            counted[i] = f.field(r, 26, 38, "particles", integer=True)
            folded[i] = f.field(r, 50, 62, "particles with straggling")
        f.i = first + _CLASSES
    return {"class_width_A": cw, "lower_edges_A": lower, "counted": counted, "folded": folded}


def _table(f, k):
    """The table head starting at line k, its 100 rows and the bottom line."""
    edges = np.array([f.field(k + 3, 10 + 6 * a, 16 + 6 * a, "angle edge", integer=True) for a in range(9)])
    values = np.zeros((_CLASSES + 1, 10), dtype=np.int64)
    first = k + 5
    for i in range(_CLASSES + 1):
        r = first + i if i < _CLASSES else first + _CLASSES + 1  # the bottom line follows a rule
        label = "sum" if i == _CLASSES else f"row {i + 1}"
        values[i, 0] = f.field(r, 4 if i == _CLASSES else 7, 16, f"{label}, column 1", integer=True)
        for a in range(1, 9):
            values[i, a] = f.field(r, 16 + 6 * (a - 1), 22 + 6 * (a - 1), f"{label}, column {a + 1}", integer=True)
        values[i, 9] = f.field(r, 64, 74, f"{label}, column 10", integer=True)
    f.i = first + _CLASSES + 2
    return edges, values


def _energy_angle(f, title, width, de):
    table = {
        "angle_class_width_deg": width,
        "upper_angle_edges_deg": None if width is None else np.array([math.trunc(a * width) for a in range(1, 10)]),
        "energy_class_width_eV": de,
        "counted": np.zeros((_CLASSES + 1, 10), dtype=np.int64),
        "folded": np.zeros((_CLASSES + 1, 10), dtype=np.int64),
    }
    start = f.i
    k = f.find(lambda s: s == title, "", required=False)
    if k is None:
        f.i = start
        return table
    edges, table["counted"] = _table(f, k + 1)
    table["upper_angle_edges_deg"] = edges
    k = f.find(lambda s: s == _FOLDED_NOTE, f"the folded table after line {k + 1}")
    _, table["folded"] = _table(f, k + 1)
    return table


def _spectrum(f):
    k = f.find(lambda s: s.startswith(_SPECTRUM), "", required=False)
    if k is None:
        return None
    ba0 = f.field(k, 44, 51, "BA0")
    ba1 = f.field(k, 54, 61, "BA1")
    if f.line(k + 1, "the spectrum header") != _SPECTRUM_HEADER:
        raise f.error(k + 1, f"expected {_SPECTRUM_HEADER!r}")
    edges = np.zeros(_CLASSES)
    counts = np.zeros(_CLASSES, dtype=np.int64)
    for i in range(_CLASSES):
        r = k + 3 + i
        edges[i] = f.field(r, 1, 11, "energy")
        counts[i] = f.field(r, 11, 21, "# of particles", integer=True)
    return {"angle_window_deg": [ba0, ba1], "lower_edges_keV": edges, "counts": counts}


def read_kven_out(path):
    """Reads every block of a "kven.out" written by kven3n.

    Returns a dict with the names of "kven3n --json" for what the file holds:
      "program": {"name": "kven3n"}
      "run": "seed" (random#), "histories", "ended_prematurely" (the file holds the message of a
             premature end)
      "input": E0KEV, EF_eV, Z1, M1, ALFA, CW (A), IR, THETA2 of the parameter line, BA0 and
             BA1 of the spectrum, "layers" with DX (A), RHO (g/cm3), FSTOP and "elements" (ZT,
             MT, normalised fraction T)
      "first_layer": the first-layer report (estimated_range_A, eps, k, Sn_eV_per_A, Se_eV_per_A)
      "summary": "histories"; "backscattered", "transmitted", "implanted" with "count",
             "fraction", "fraction_error" (binomial, from the counts), "mean_energy_eV" or
             "mean_depth_A" as printed (whole numbers)
      "histograms": "depth" ("class_width_A", "lower_edges_A", "counted", "folded": 100
             classes; the folded values with one decimal), "transmitted" and "backscattered"
             ("upper_angle_edges_deg", "counted" and "folded": int64 arrays of 101 rows of energy
             classes of E0/100, the last the column sums, by 10 columns of angle classes, the
             last the overflow class and row sums; the folded values truncated as printed),
             "backscattered_spectrum" ("angle_window_deg", "lower_edges_keV", "counts"; None
             when the file has no spectrum)
    Blocks the file leaves out (no implanted, transmitted or backscattered particles) are
    zeros, as in the JSON. Histograms are NumPy arrays.

    Raises OSError when the file cannot be opened or read, ValueError naming the file, the line
    and the field for content that is not such a file.
    """
    p = os.fsdecode(os.fspath(path))
    f = _Lines(p)  # open() refuses a path with a null byte
    premature = any(line.startswith(_PREMATURE) for line in f.lines)
    inp = {}
    _run_header(f, inp)
    inp["layers"] = _target(f)
    first_layer = _first_layer(f)
    summary = _summary(f)
    e0 = np.float32(inp["E0KEV"]) * np.float32(1000)
    de = float(e0 / np.float32(100))
    histograms = {"depth": _depth(f, inp["CW"])}
    histograms["transmitted"] = _energy_angle(f, _TRANSMITTED, None, de)
    histograms["backscattered"] = _energy_angle(f, _BACKSCATTERED, 10.0, de)
    spectrum = _spectrum(f)
    histograms["backscattered_spectrum"] = spectrum
    if spectrum is not None:
        inp["BA0"], inp["BA1"] = spectrum["angle_window_deg"]
    tr = histograms["transmitted"]
    edges = tr["upper_angle_edges_deg"]
    if edges is not None and np.array_equal(edges, edges[0] * np.arange(1, 10)):
        # The class width of the transmitted table is not printed, only the truncated multiples
        # of it; they give it when it is a whole number of degrees.
        tr["angle_class_width_deg"] = float(edges[0])
    return {
        "program": {"name": "kven3n"},
        "run": {"seed": inp["IR"], "histories": summary["histories"], "ended_prematurely": premature},
        "input": inp,
        "first_layer": first_layer,
        "summary": summary,
        "histograms": histograms,
    }
