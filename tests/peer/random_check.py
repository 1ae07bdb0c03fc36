#!/usr/bin/env python3
"""The differential check: featured random models (random_models.py) solved by GO under
every linear method (SOLVEL 0-3), every SUBOUT, with REDUCE off, after a SAVE -> TAKE and
after an SMPS -> RMPS round trip, each outcome compared with glpsol's on the model's
MathProg twin (status, and the objective to 1e-6 relative) and with what the model was
built to be: feasible at a known point (never "infeasible", never an optimum worse than the
point), unbounded along a known ray, or infeasible. Every variant of every model runs in one
program per share, each solve diverted to its own file, so that a crash or a hang costs only
the rest of its share, which then starts again after the faulty solve.

A fixed block of seeds always runs; QUIRN_DIFF_SECONDS (default 0) adds further seeds, in
blocks, until that many seconds have passed, starting after the fixed block and ending at the
last seed the known failures cover, or from the clock when QUIRN_DIFF_SEED is 0 (a given
QUIRN_DIFF_SEED starts there, with no end). A disagreement fails
the check and prints the model, unless its seed and variant are in
random_check_known_failing.txt. Exit 77 (skipped) without glpsol.

Usage: random_check.py QUIRN-BINARY [FIRST-SEED LAST-SEED]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import random_models  # noqa: E402

FACTOR = float(os.environ.get("QUIRN_TIME_FACTOR", "1") or 1)
# variant name, SET lines, how the model reaches GO (typed, SAVE -> TAKE, SMPS -> RMPS)
VARIANTS = [
    ("default", (0, 2, 2), "typed"),
    ("solvel1", (1, 2, 2), "typed"),
    ("solvel2", (2, 2, 2), "typed"),
    ("solvel3", (3, 2, 2), "typed"),
    ("subout0", (0, 0, 2), "typed"),
    ("subout1", (0, 1, 2), "typed"),
    ("subout3", (0, 3, 2), "typed"),
    ("reduce0", (0, 2, 0), "typed"),
    ("savetake", (0, 2, 2), "save"),
    ("smpsrmps", (0, 2, 2), "smps"),
]
NAMES = [v[0] for v in VARIANTS]


def glpsol(work, text):
    """glpsol's outcome of a MathProg model: ("optimal", value), ("infeasible",),
    ("unbounded",), ("open",) when the simplex leaves it undecided, or ("failed", log)."""
    fd, path = tempfile.mkstemp(suffix=".mod", dir=work)
    with os.fdopen(fd, "w") as f:
        f.write(text)
    sol = path + ".sol"
    try:
        run = subprocess.run(["glpsol", "--math", path, "-o", sol], capture_output=True, text=True,
                             timeout=60 * FACTOR, cwd=work)
    except subprocess.TimeoutExpired:
        return ("failed", "glpsol ran out of time")
    log = run.stdout + run.stderr
    if "HAS NO PRIMAL FEASIBLE" in log or "INTEGER INFEASIBLE" in log or "NO INTEGER FEASIBLE" in log:
        return ("infeasible",)
    if "HAS UNBOUNDED" in log:
        return ("unbounded",)
    if run.returncode != 0 or not os.path.exists(sol):
        return ("failed", log)
    status, value = "", None
    with open(sol) as f:
        for line in f:
            if line.startswith("Status:"):
                status = line
            elif line.startswith("Objective:"):
                value = float(line.split()[3])
    if "OPTIMAL" in status:
        return ("optimal", value)
    if "EMPTY" in status or "INFEAS" in status:
        return ("infeasible",)
    if "UNBND" in status or "UNBOUNDED" in status:
        return ("unbounded",)
    return ("open",)


def peer(work, model):
    """The expected outcome of a model: glpsol's, where it agrees with the shape the model
    was built with; the built shape where glpsol contradicts it (GLPK's preprocessing has
    called a model with a tiny objective coefficient optimal along an improving ray), and
    ("unknown",) for a model built feasible that glpsol calls infeasible (an equality system
    that holds at the point only to rounding), where only the point judges GO.
    Returns (outcome, failure or None, note or None)."""
    got = glpsol(work, model["mod"])
    if got[0] == "open":
        feas = glpsol(work, model["feas"])
        got = ("unbounded",) if feas[0] == "optimal" else feas
    if got[0] == "failed":
        return got, "glpsol failed: " + got[1][-800:], None
    built = {"infeasible": "infeasible", "unbounded": "unbounded"}.get(model["shape"])
    if built and got[0] != built:
        return (built,), None, "glpsol gives %s, the model was built %s" % (got[0], built)
    if model["shape"] == "feasible" and got[0] == "infeasible":
        return ("unknown",), None, "glpsol gives infeasible, the model holds at %s" % model["point"]
    return got, None, None


def script(model, variant, out):
    """The commands of one solve: the model, the settings, GO diverted to OUT."""
    name, (solvel, subout, reduce_), how = variant
    # The variant's name in a comment makes each text new to the program (whose GO after
    # the same text typed again does not solve the model anew).
    lines = ["MODEL:", "! %s;" % name, model["text"].rstrip("\n"), "END",
             "SET SOLVEL %d" % solvel, "SET SUBOUT %d" % subout, "SET REDUCE %d" % reduce_, "TERSE"]
    if how == "save":
        lines += ["SAVE %s.sav" % out, "TAKE %s.sav" % out]
    elif how == "smps":
        lines += ["SMPS %s.mps" % out, "RMPS %s.mps" % out]
    lines += ["DIV %s.out" % out, "GO", "RVRT"]
    return "\n".join(lines) + "\n"


def outcome(path):
    """GO's outcome in a diverted file: (status, value, the file's text)."""
    with open(path, errors="replace") as f:
        text = f.read()
    status, value = "none", None
    for line in text.splitlines():
        if "Global optimal solution found" in line or "Local optimal solution found" in line:
            status = "optimal"
        elif "Feasible solution found" in line:
            status = "feasible"
        elif "No feasible solution found" in line:
            status = "infeasible"
        elif "Model is unbounded" in line:
            status = "unbounded"
        elif "Objective value:" in line:
            try:
                value = float(line.split()[-1])
            except ValueError:
                value = None
    return status, value, text


def close(a, b):
    """Equal to 1e-6 relative, give or take half a unit in the last place GO prints."""
    return abs(a - b) <= 1e-6 * max(1.0, abs(b)) + 5e-6


def judge(model, want, got):
    """None when GO's outcome agrees with the peer's and with the model's shape, else why not."""
    status, value, _ = got
    if model["shape"] == "feasible" and status == "infeasible":
        return "GO says infeasible, but the model holds at %s" % model["point"]
    if model["shape"] == "unbounded" and status in ("optimal", "feasible"):
        return "GO claims an optimum, but the model is unbounded along %s from %s" % (model["ray"], model["point"])
    if model["shape"] == "infeasible" and status != "infeasible" and status != "none":
        return "GO says %s, but the model was built infeasible" % status
    if status in ("optimal", "feasible") and value is not None and model["shape"] == "feasible":
        worse = value < model["objpoint"] if model["maximise"] else value > model["objpoint"]
        if worse and not close(value, model["objpoint"]):
            return "GO's optimum %.10g is worse than %.10g at the known point %s" % (value, model["objpoint"], model["point"])
    if want[0] == "unknown":
        return None
    if want[0] == "optimal":
        if status == "optimal" and value is not None and close(value, want[1]):
            return None
        if status == "feasible" and value is not None and close(value, want[1]):
            return None
        return "GO gives %s %s, glpsol optimal %.10g" % (status, "" if value is None else "%.10g" % value, want[1])
    if status != want[0]:
        return "GO gives %s %s, glpsol %s" % (status, "" if value is None else "%.10g" % value, want[0])
    return None


def run_share(binary, work, units, limit):
    """Runs the units (model index, variant index, script) of one share in as few programs as
    a crash or a hang allows. Returns {(model, variant): outcome or ("crash", why, stderr)}."""
    results = {}
    start = 0
    while start < len(units):
        todo = units[start:]
        with open(os.path.join(work, "in.txt"), "w") as f:
            for _, _, text in todo:
                f.write(text)
            f.write("QUIT\n")
        with open(os.path.join(work, "in.txt")) as fin, open(os.path.join(work, "stdout"), "w") as fout, \
                open(os.path.join(work, "stderr"), "w") as ferr:
            proc = subprocess.Popen([binary], stdin=fin, stdout=fout, stderr=ferr, cwd=work)
            done, last = 0, time.monotonic()
            while proc.poll() is None:
                time.sleep(0.05)
                while done < len(todo) and os.path.exists(out_file(work, todo[done])):
                    done += 1
                    last = time.monotonic()
                if time.monotonic() - last > limit:
                    proc.kill()
                    proc.wait()
                    break
        with open(os.path.join(work, "stderr"), errors="replace") as f:
            err = f.read()
        failed = None
        for k, unit in enumerate(todo):
            path = out_file(work, unit)
            if os.path.exists(path):
                got = outcome(path)
                if "Sanitizer" in err or "runtime error:" in err:
                    got = ("crash", "sanitizer report", err[-3000:])
                    err = ""
                results[unit[:2]] = got
            else:
                failed = k
                break
        if failed is None:
            break
        why = "no answer within %ds" % limit if proc.returncode in (-9, None) else "exit status %d" % proc.returncode
        with open(os.path.join(work, "stdout"), errors="replace") as f:
            tail = f.read()[-1500:]
        results[todo[failed][:2]] = ("crash", why, err[-3000:] + tail)
        start += failed + 1
    return results


def out_file(work, unit):
    return os.path.join(work, "m%d_%s.out" % (unit[0], NAMES[unit[1]]))


def check(binary, seeds, known, jobs, top):
    """Solves the featured models of the seeds; returns (disagreements, counts)."""
    models = [random_models.featured(s) for s in seeds]
    glp = os.path.join(top, "glpk")
    os.makedirs(glp, exist_ok=True)
    with ThreadPoolExecutor(jobs) as pool:
        peers = list(pool.map(lambda m: peer(glp, m), models))
    shares = [[] for _ in range(jobs)]
    for i, m in enumerate(models):
        for v, variant in enumerate(VARIANTS):
            shares[i % jobs].append((i, v, script(m, variant, "m%d_%s" % (i, variant[0]))))
    dirs = []
    for k in range(jobs):
        d = tempfile.mkdtemp(dir=top)
        dirs.append(d)
    with ThreadPoolExecutor(jobs) as pool:
        parts = list(pool.map(lambda k: run_share(binary, dirs[k], shares[k], 60 * FACTOR), range(jobs)))
    results = {}
    for p in parts:
        results.update(p)
    for d in dirs:
        shutil.rmtree(d, ignore_errors=True)
    bad = []
    counts = {}
    for i, m in enumerate(models):
        want, complaint, note = peers[i]
        counts[want[0]] = counts.get(want[0], 0) + 1
        if note:
            print("note: seed %d: %s" % (m["seed"], note))
        if complaint:
            bad.append((m, "peer", complaint, ""))
            continue
        for v, name in enumerate(NAMES):
            got = results.get((i, v), ("crash", "not run", ""))
            if got[0] == "crash":
                why, text = "the program ended: %s" % got[1], got[2]
            else:
                why, text = judge(m, want, got), got[2]
            if why:
                bad.append((m, name, why, text))
    return bad, counts


def read_covered(path):
    """The last seed the known failures were classified for (its "# covers N" line), or None."""
    if not os.path.exists(path):
        return None
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) == 3 and words[:2] == ["#", "covers"] and words[2].isdigit():
                return int(words[2])
    return None


def read_known(path):
    """The known failures: {seed: {variant or "*": item}}."""
    known = {}
    if not os.path.exists(path):
        return known
    with open(path) as f:
        for line in f:
            line = line.split("#")[0].split()
            if len(line) < 3:
                continue
            seed, variants, item = int(line[0]), line[1], line[2]
            for v in variants.split(","):
                known.setdefault(seed, {})[v] = item
    return known


def main():
    if shutil.which("glpsol") is None:
        print("glpsol is not installed (package glpk-utils)")
        return 77
    binary = os.path.abspath(sys.argv[1])
    first = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    last = int(sys.argv[3]) if len(sys.argv) > 3 else 120
    budget = float(os.environ.get("QUIRN_DIFF_SECONDS", "0") or 0)
    fresh = os.environ.get("QUIRN_DIFF_SEED", "")
    jobs = max(1, min(int(os.environ.get("QUIRN_DIFF_JOBS", "2")), os.cpu_count() or 1))
    known = read_known(os.path.join(HERE, "random_check_known_failing.txt"))
    top = tempfile.mkdtemp(prefix="quirn-diff-")
    began = time.monotonic()
    try:
        ran = set(range(first, last + 1))
        bad, counts = check(binary, sorted(ran), known, jobs, top)
        next_seed = last + 1 if fresh == "" else (int(fresh) or 1000000 + int(time.time()) % 1000000000)
        if budget > 0:
            print("fresh seeds from %d for %gs" % (next_seed, budget))
        # Seeds past the classified range would fail the check on glpsol's own verdicts over
        # wide coefficients, as fast as the machine reaches them: the fresh seeds after the
        # fixed block stop at the range's end (QUIRN_DIFF_SEED explores beyond it).
        covered = read_covered(os.path.join(HERE, "random_check_known_failing.txt")) if fresh == "" else None
        fresh_began = time.monotonic()
        while budget > 0 and time.monotonic() - fresh_began < budget:
            if covered is not None and next_seed > covered:
                print("fresh seeds stop at %d, the last the known failures cover" % covered)
                break
            block = list(range(next_seed, min(next_seed + 20, covered + 1 if covered is not None else next_seed + 20)))
            next_seed += 20
            more, c = check(binary, block, known, jobs, top)
            bad += more
            ran.update(block)
            for k, v in c.items():
                counts[k] = counts.get(k, 0) + v
    finally:
        shutil.rmtree(top, ignore_errors=True)
    failing, expected = 0, 0
    matched = set()
    for m, variant, why, text in bad:
        entry = known.get(m["seed"], {})
        item = entry.get(variant, entry.get("*"))
        if item is not None:
            expected += 1
            matched.add(m["seed"])
            print("known (issue item %s): seed %d %s: %s" % (item, m["seed"], variant, why))
            continue
        failing += 1
        print("FAIL seed %d, %s: %s" % (m["seed"], variant, why))
        print("  the model (%s):" % m["shape"])
        print("".join("    " + line + "\n" for line in m["text"].splitlines()), end="")
        if text:
            print("  GO's output:")
            print("".join("    " + line + "\n" for line in text.strip("\n").splitlines()[-25:]), end="")
    for seed in sorted(set(known) - matched):
        if seed in ran:
            print("note: seed %d of the known failing list now agrees everywhere: drop it" % seed)
    print("differential check: %d models (%s) x %d variants in %.0fs; %d disagreements, %d known"
          % (len(ran), ", ".join("%d %s" % (v, k) for k, v in sorted(counts.items())), len(VARIANTS),
             time.monotonic() - began, failing, expected))
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main())
