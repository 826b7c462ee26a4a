#!/usr/bin/env python3
"""Runs kven3n on every case of this folder and compares its reflection coefficients with the
published values of references.py.

Usage:
  validate.py KVEN3N SCOEF OUTPUT-FOLDER [--threads N] [--scale F] [--stopping M1,M2,...]
              [--only NAME...]
  validate.py --write-cases            (rewrites cases/*/kven.in from the table below)
  validate.py --replot OUTPUT-FOLDER   (the table and plots again from its results.csv)

Each case is a thick single-element target (100000 A, far beyond every range here) hit at
normal incidence, run once per electronic stopping model (--stopping, default
zbl85,icru49,ls; --scale F runs F times the histories of each case). The run uses the counter
generator on all cores and writes JSON, from which
R_N = backscattered/histories, R_E = backscattered * mean energy / (histories * E0) and the
mean depth of the implanted ions are taken with their standard errors. The output folder gets
results.csv, results.md (the table of the README) and reflection.png, energy-reflection.png.
"""
import csv
import json
import math
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import references  # noqa: E402

IONS = {"H": (1, 1.007825), "He": (2, 4.002603)}
TARGETS = {"C": (6, 12.011), "Ni": (28, 58.6934), "Cu": (29, 63.546), "Au": (79, 196.96655)}  # scoef.dat
ENERGIES = [0.5, 1.0, 2.0, 5.0, 10.0]  # keV
GRID_TARGETS = ["C", "Ni", "Au"]  # every ion and energy
EXTRA_CASES = [("He", "Cu", 5.0), ("He", "Cu", 10.0)]  # where a measured R_E exists
MODELS = ["zbl85", "icru49", "ls"]
THICKNESS = 100000.0  # A
TARGET_ERROR = 0.02   # relative standard error wanted for R_N
MAX_HISTORIES = 3000000


def case_name(ion, target, e0):
    return f"{ion}-{target}-{e0:g}keV"


def histories_for(rn):
    """Histories for a relative standard error of TARGET_ERROR on R_N (binomial), with a margin
    of 4 for a simulated R_N below the reference (hydrogen on carbon gives about 0.4 of it) and
    for R_E, whose error is somewhat larger."""
    n = 4.0 * (1.0 - rn) / (rn * TARGET_ERROR ** 2)
    return int(min(MAX_HISTORIES, max(150000, math.ceil(n / 1000.0) * 1000)))


def all_cases():
    cases = [(ion, target, e0) for ion in IONS for target in GRID_TARGETS for e0 in ENERGIES]
    return cases + EXTRA_CASES


def write_cases():
    for ion, target, e0 in all_cases():
        z1, m1 = IONS[ion]
        z2, m2 = TARGETS[target]
        rn, _, _, _ = references.tjs(e0, z1, m1, z2, m2)
        nh = histories_for(rn)
        ef = 0.005 if e0 <= 5.0 else 0.01
        folder = os.path.join(HERE, "cases", case_name(ion, target, e0))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "kven.in"), "w", newline="\n") as f:
            f.write(f"{e0:g} {ef:g} {z1} 0 {nh} 0 0 0 0.05\n")
            f.write(f"0 {e0:g} 0 90\n")
            f.write(f"{THICKNESS:.0f} 0 1\n{z2} 0 1\n0 0 0\n0 0 0\n")
            f.write(f"{ion} on {target} at {e0:g} keV, normal incidence; see ../../references.py\n")


def run_case(kven3n, scoef, name, work, threads, scale, model):
    folder = os.path.join(work, model, name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(HERE, "cases", name, "kven.in")) as f:
        lines = f.read().splitlines()
    if scale != 1.0:
        first = lines[0].split()
        first[4] = str(max(1000, int(int(first[4]) * scale)))
        lines[0] = " ".join(first)
    with open(os.path.join(folder, "kven.in"), "w") as f:
        f.write("\n".join(lines) + "\n")
    shutil.copy(scoef, os.path.join(folder, "scoef.dat"))
    start = time.time()
    subprocess.run([kven3n, "--generator", "counter", "--threads", str(threads), "--stopping", model,
                    "--json", "r.json"],
                   cwd=folder, check=True, stdout=subprocess.DEVNULL)
    seconds = time.time() - start
    with open(os.path.join(folder, "r.json")) as f:
        return json.load(f), seconds


def analyse(name, model, j, seconds):
    ion, target, _ = name.split("-")
    z1, m1 = IONS[ion]
    z2, m2 = TARGETS[target]
    inp = j["input"]
    e0_ev = inp["E0KEV"] * 1000.0
    s = j["summary"]
    nh = s["histories"]
    b = s["backscattered"]
    rn, rn_err = b["fraction"], b["fraction_error"]
    mean_e = b["mean_energy_eV"] or 0.0
    mean_e_err = b["mean_energy_error_eV"] or 0.0
    re = rn * mean_e / e0_ev
    re_err = math.hypot(rn_err * mean_e, rn * mean_e_err) / e0_ev
    imp = s["implanted"]
    ref_rn, ref_re, inside, eps = references.tjs(inp["E0KEV"], z1, m1, z2, m2)
    return {
        "case": name, "model": model, "ion": ion, "target": target, "E0_keV": inp["E0KEV"], "eps": eps,
        "histories": nh, "seconds": round(seconds, 1),
        "RN": rn, "RN_err": rn_err, "RN_ref": ref_rn,
        "RE": re, "RE_err": re_err, "RE_ref": ref_re,
        "fit_group_holds_mu": inside,
        "range_A": imp["mean_depth_A"], "range_err_A": imp["mean_depth_error_A"],
    }


def cell(value, ref):
    return f"{value:.4f} ({value / ref:.2f})" if ref else f"{value:.4f}"


def write_table(rows, out):
    with open(os.path.join(out, "results.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
        w.writeheader()
        w.writerows(rows)
    models = [m for m in MODELS if any(r["model"] == m for r in rows)]
    by_case = {}
    for r in rows:
        by_case.setdefault(r["case"], {})[r["model"]] = r
    head = (["Ion", "Target", "E0 (keV)", "ε", "R_N fit [TJS]", "R_N fit, ε_U"] + [f"R_N {m} (ratio)" for m in models]
            + ["R_E fit [TJS]", "R_E fit, ε_U"] + [f"R_E {m} (ratio)" for m in models] + ["R_E measured"])
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * 2 + "---:|" * (len(head) - 2)]
    for name, per_model in by_case.items():
        r = next(iter(per_model.values()))
        z1, m1 = IONS[r["ion"]]
        z2, m2 = TARGETS[r["target"]]
        rn_u, re_u = references.tjs_universal(r["E0_keV"], z1, m1, z2, m2)
        mark = "" if r["fit_group_holds_mu"] else "*"
        measured = references.measured_re(r["ion"], r["target"], r["E0_keV"])
        cells = [r["ion"], r["target"], f"{r['E0_keV']:g}", f"{r['eps']:.3g}", f"{r['RN_ref']:.4f}{mark}",
                 f"{rn_u:.4f}{mark}"]
        cells += [cell(per_model[m]["RN"], r["RN_ref"]) if m in per_model else "" for m in models]
        cells += [f"{r['RE_ref']:.4f}{mark}", f"{re_u:.4f}{mark}"]
        cells += [cell(per_model[m]["RE"], r["RE_ref"]) if m in per_model else "" for m in models]
        cells += [f"{measured[0]:.3f} {measured[1]}" if measured else ""]
        lines.append("| " + " | ".join(cells) + " |")
    with open(os.path.join(out, "results.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def summary(rows):
    """Per model: how many cases lie within 20 % of the fit in R_N and 25 % in R_E."""
    text = []
    for m in MODELS:
        sel = [r for r in rows if r["model"] == m]
        if not sel:
            continue
        rn = sum(1 for r in sel if abs(r["RN"] / r["RN_ref"] - 1.0) <= 0.20)
        re = sum(1 for r in sel if abs(r["RE"] / r["RE_ref"] - 1.0) <= 0.25)
        text.append(f"{m}: R_N within 20 % in {rn} of {len(sel)} cases, R_E within 25 % in {re}")
    return text


def plot(rows, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    colours = {"C": "tab:green", "Ni": "tab:blue", "Cu": "tab:orange", "Au": "tab:red"}
    markers = {"zbl85": "o", "icru49": "s", "ls": "^"}
    for key, title, filename in (("RN", "Particle reflection coefficient R_N", "reflection.png"),
                                 ("RE", "Energy reflection coefficient R_E", "energy-reflection.png")):
        fig, axes = plt.subplots(1, 2, figsize=(12, 5.5), sharey=False)
        for ax, ion in zip(axes, ("H", "He")):
            for target, colour in colours.items():
                every = [r for r in rows if r["ion"] == ion and r["target"] == target]
                if not every or target not in GRID_TARGETS:
                    continue
                for model, marker in markers.items():
                    sel = [r for r in every if r["model"] == model]
                    if not sel:
                        continue
                    e = [r["E0_keV"] * {"zbl85": 0.96, "icru49": 1.0, "ls": 1.04}[model] for r in sel]
                    ax.errorbar(e, [r[key] for r in sel], yerr=[r[key + "_err"] for r in sel], fmt=marker,
                                color=colour, markerfacecolor="none" if model == "ls" else colour,
                                markersize=5, label=f"{model}, {ion} on {target}")
                z1, m1 = IONS[ion]
                z2, m2 = TARGETS[target]
                grid = [0.4 * 1.05 ** k for k in range(70) if 0.4 * 1.05 ** k <= 12]
                k = 0 if key == "RN" else 1
                fit = [references.tjs(x, z1, m1, z2, m2)[k] for x in grid]
                ax.plot(grid, fit, "-", color=colour, alpha=0.7, label=f"fit [TJS], {ion} on {target}")
                if target == "C":
                    fit_u = [references.tjs_universal(x, z1, m1, z2, m2)[k] for x in grid]
                    ax.plot(grid, fit_u, "--", color=colour, alpha=0.7, label=f"fit [TJS] with ε_U, {ion} on C")
            if key == "RE" and ion == "He":
                # [SSL]: measured R_E of He on Cu, Ag, Au at the two ends of its eps range, at the
                # energies where He on Au has those reduced energies.
                z1, m1 = IONS["He"]
                z2, m2 = TARGETS["Au"]
                per_kev = references.reduced_energy(1.0, z1, m1, z2, m2)
                pts = references.SSL_HE_ENERGY_REFLECTION
                ax.plot([p[0] / per_kev for p in pts], [p[1] for p in pts], "k^", markersize=8,
                        label="measured [SSL], He on Au (end points)")
                cu = references.SSL_HE_CU_ENERGY_REFLECTION
                ax.plot([p[0] for p in cu], [p[1] for p in cu], "kD", markersize=7,
                        label="measured [SSL], He on Cu")
                for model, marker in markers.items():
                    sel = [r for r in rows if r["model"] == model and r["ion"] == "He" and r["target"] == "Cu"]
                    if sel:
                        ax.plot([r["E0_keV"] for r in sel], [r["RE"] for r in sel], marker, color="tab:orange",
                                label=f"{model}, He on Cu")
            ax.set_xscale("log")
            ax.set_yscale("log")
            ax.set_xlabel("E0 (keV)")
            ax.set_title(f"{ion}, normal incidence")
            ax.grid(True, which="both", alpha=0.3)
            ax.legend(fontsize=5, ncol=2)
        axes[0].set_ylabel(title)
        fig.tight_layout()
        fig.savefig(os.path.join(out, filename), dpi=100)
        plt.close(fig)


def main(argv):
    if argv[1:] == ["--write-cases"]:
        write_cases()
        return 0
    if len(argv) == 3 and argv[1] == "--replot":
        with open(os.path.join(argv[2], "results.csv")) as f:
            rows = []
            for r in csv.DictReader(f):
                for k, v in r.items():
                    if k not in ("case", "model", "ion", "target", "fit_group_holds_mu"):
                        r[k] = float(v)
                z1, m1 = IONS[r["ion"]]
                z2, m2 = TARGETS[r["target"]]
                r["RN_ref"], r["RE_ref"], r["fit_group_holds_mu"], r["eps"] = references.tjs(
                    r["E0_keV"], z1, m1, z2, m2)
                r["histories"] = int(r["histories"])
                rows.append(r)
        write_table(rows, argv[2])
        plot(rows, argv[2])
        print("\n".join(summary(rows)))
        return 0
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    kven3n, scoef, out = (os.path.abspath(a) for a in argv[1:4])
    threads = os.cpu_count() or 1
    only = []
    scale = 1.0
    models = list(MODELS)
    rest = argv[4:]
    while rest:
        if rest[0] == "--threads":
            threads = int(rest[1])
            rest = rest[2:]
        elif rest[0] == "--stopping":
            models = rest[1].split(",")
            rest = rest[2:]
        elif rest[0] == "--scale":
            scale = float(rest[1])
            rest = rest[2:]
        elif rest[0] == "--only":
            only = rest[1:]
            rest = []
        else:
            print(f"validate.py: unknown argument {rest[0]}", file=sys.stderr)
            return 2
    os.makedirs(out, exist_ok=True)
    work = os.path.join(out, "runs")
    names = [case_name(*c) for c in all_cases()]
    if only:
        names = [n for n in names if n in only]
    rows = []
    total = time.time()
    for model in models:
        for name in names:
            j, seconds = run_case(kven3n, scoef, name, work, threads, scale, model)
            r = analyse(name, model, j, seconds)
            rows.append(r)
            print(f"{model:>6} {name:>16}: {r['histories']:>7} histories in {seconds:6.1f} s, R_N {r['RN']:.4f} "
                  f"({r['RN_err'] / max(r['RN'], 1e-12) * 100:.1f} %) fit {r['RN_ref']:.4f}, "
                  f"R_E {r['RE']:.4f} fit {r['RE_ref']:.4f}", flush=True)
    write_table(rows, out)
    plot(rows, out)
    print("\n".join(summary(rows)))
    print(f"{len(rows)} cases in {time.time() - total:.0f} s; table and plots in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
