#!/usr/bin/env python3
"""Runs the momentum model over the measured propellers of tests/data/measured/uiuc and prints
the mean errors per propeller, the medians per family and per volume, and the static stand's
mean signed errors.

Every file goes through the command line exactly as a user would check a propeller:

    skyvane-cli compare --measured F --rpm N --geometry G --diameter D --blades B
                        --model momentum --altitude 200 --json

(no --section unless one is passed with --extra). A propeller's mean error is the mean over the
points with measured CT above 0.02 of all its advance-ratio sweeps; its static error is the
mean signed error of its static tests. The medians are taken over propellers.

The propellers named in the data's held-out.txt were chosen before any model change was measured
and are kept out of every fit (tools/thin-blade-fit reads the same list): --set train shows the
others, --set holdout only these.
"""

import argparse
import csv
import json
import math
import os
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

MIN_CT = 0.02


def family(name):
    return name.split("_")[0]


def run_compare(cli, data, measured, rpm, prop, extra):
    args = [cli, "compare", "--measured", os.path.join(data, measured)]
    if rpm:
        args += ["--rpm", rpm]
    args += ["--geometry", os.path.join(data, prop["geometry"]), "--diameter",
             prop["diameter_mm"], "--blades", prop["blades"], "--model", "momentum",
             "--altitude", "200", "--json"] + extra
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        return None, done.stderr.strip()
    return json.loads(done.stdout), None


def rpm_of(path):
    return os.path.splitext(os.path.basename(path))[0].rsplit("_", 1)[1]


def signed(model, measured):
    return (model - measured) / measured


def held_out(data):
    """The propellers kept out of every fit: held-out.txt, one name a line, # comments."""
    with open(os.path.join(data, "held-out.txt")) as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def load_props(data, which="all"):
    with open(os.path.join(data, "index.csv"), newline="") as f:
        props = list(csv.DictReader(f))
    hold_out = held_out(data)
    if which == "train":
        props = [p for p in props if p["propeller"] not in hold_out]
    elif which == "holdout":
        props = [p for p in props if p["propeller"] in hold_out]
    return props


def evaluate(cli, data, props, extra):
    """Runs every file of props; returns the errors per propeller, every point, the refusals."""
    jobs = []
    for p in props:
        for s in p["sweeps"].split():
            jobs.append((p, s, rpm_of(s), "sweep"))
        jobs.append((p, p["static"], None, "static"))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(lambda j: run_compare(cli, data, j[1], j[2], j[0], extra), jobs))

    refused = []
    rows = []
    for (p, path, rpm, kind), (out, error) in zip(jobs, results):
        if out is None:
            refused.append(f"{path}: {error}")
            continue
        for pt in out["points"]:
            rows.append({"propeller": p["propeller"], "volume": p["volume"][-1],
                         "blades": p["blades"], "file": path, "kind": kind,
                         "rpm": pt["rpm"], "j": pt["j"],
                         "ct_measured": pt["ct_measured"], "ct": pt["ct"],
                         "cp_measured": pt["cp_measured"], "cp": pt["cp"],
                         "eta_measured": pt["eta_measured"], "eta": pt["eta"]})

    per = {}
    for p in props:
        name = p["propeller"]
        used = [r for r in rows if r["propeller"] == name and r["ct_measured"] > MIN_CT]
        sweep = [r for r in used if r["kind"] == "sweep"]
        static = [r for r in used if r["kind"] == "static"]
        if not sweep:
            continue
        per[name] = {
            "volume": p["volume"][-1],
            "ct": 100 * statistics.fmean(abs(signed(r["ct"], r["ct_measured"])) for r in sweep),
            "cp": 100 * statistics.fmean(abs(signed(r["cp"], r["cp_measured"])) for r in sweep),
            "eta": 100 * statistics.fmean(abs(r["eta"] - r["eta_measured"]) for r in sweep),
            "ct_bias": 100 * statistics.fmean(signed(r["ct"], r["ct_measured"]) for r in sweep),
            "cp_bias": 100 * statistics.fmean(signed(r["cp"], r["cp_measured"]) for r in sweep),
            "st_ct": 100 * statistics.fmean(signed(r["ct"], r["ct_measured"]) for r in static)
            if static else math.nan,
            "st_cp": 100 * statistics.fmean(signed(r["cp"], r["cp_measured"]) for r in static)
            if static else math.nan,
            "points": len(sweep),
        }
    return per, rows, refused


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "src", "skyvane-cli"))
    parser.add_argument("--data", default=os.path.join(ROOT, "tests", "data", "measured", "uiuc"))
    parser.add_argument("--set", choices=["all", "train", "holdout"], default="all")
    parser.add_argument("--extra", default="", help="more compare options, e.g. '--section 7'")
    parser.add_argument("--points", help="write every point to this CSV file")
    parser.add_argument("--quiet", action="store_true", help="summary lines only")
    args = parser.parse_args()
    extra = args.extra.split()

    props = load_props(args.data, args.set)
    per, rows, refused = evaluate(args.cli, args.data, props, extra)
    if args.points:
        with open(args.points, "w", newline="") as f:
            w = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
            w.writeheader()
            w.writerows(rows)

    if not args.quiet:
        hold_out = held_out(args.data)
        print(f"{'propeller':22} v  pts   CT%    CP%  eta pts |  CT bias  CP bias | static CT  CP")
        for name, e in per.items():
            mark = " (hold-out)" if name in hold_out else ""
            print(f"{name:22} {e['volume']} {e['points']:4} {e['ct']:6.1f} {e['cp']:6.1f} "
                  f"{e['eta']:7.2f} | {e['ct_bias']:+7.1f} {e['cp_bias']:+8.1f} | "
                  f"{e['st_ct']:+7.1f} {e['st_cp']:+6.1f}{mark}")
        print()
        families = {}
        for name, e in per.items():
            families.setdefault(family(name), []).append(e)
        print(f"{'family':10} n   CT%    CP%  eta pts (medians)")
        for fam, es in families.items():
            print(f"{fam:10} {len(es)} {statistics.median(e['ct'] for e in es):6.1f} "
                  f"{statistics.median(e['cp'] for e in es):6.1f} "
                  f"{statistics.median(e['eta'] for e in es):7.2f}")
        print()

    def line(label, es):
        if not es:
            return
        print(f"{label:16} {len(es):2} propellers: median CT {statistics.median(e['ct'] for e in es):5.1f} %"
              f"  CP {statistics.median(e['cp'] for e in es):5.1f} %"
              f"  eta {statistics.median(e['eta'] for e in es):4.2f} pts"
              f"   (mean CT {statistics.fmean(e['ct'] for e in es):5.1f} %"
              f"  CP {statistics.fmean(e['cp'] for e in es):5.1f} %)")

    line("volume 1", [e for e in per.values() if e["volume"] == "1"])
    line("volume 2", [e for e in per.values() if e["volume"] == "2"])
    line("volumes 1 and 2", list(per.values()))
    st = [e for e in per.values() if not math.isnan(e["st_ct"])]
    if st:
        print(f"static stand     {len(st):2} propellers: mean signed CT "
              f"{statistics.fmean(e['st_ct'] for e in st):+5.1f} %  CP "
              f"{statistics.fmean(e['st_cp'] for e in st):+5.1f} %")
    print(f"files refused: {len(refused)}")
    for r in refused:
        print("  " + r)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
