#!/usr/bin/env python3
"""Writes small random linear and integer models, each as model text (NAME.txt, the text
between MODEL: and END), as its GNU MathProg twin (NAME.mod) and as that twin without an
objective (NAME.feas, MathProg too), for the GO peer check.

Usage: random_models.py OUT-DIR FIRST-SEED LAST-SEED

A seed always gives the same model. The models mix minimising and maximising objectives,
<=, >= and = rows, default, free, boxed and negative bounds, general integer and binary
variables, so that the set holds optimal, infeasible and unbounded models of either kind.
"""
import random
import sys


def number(v):
    """A coefficient or bound as both languages write it."""
    return ("%d" % v) if v == int(v) else ("%g" % v)


def linear(terms, star):
    """The sum of coef * name terms, written with explicit signs (star is the product sign)."""
    out = []
    for coef, name in terms:
        sign = "-" if coef < 0 else "+"
        mag = abs(coef)
        body = name if mag == 1 else "%s %s %s" % (number(mag), star, name)
        out.append(("- " if sign == "-" else ("" if not out else "+ ")) + body)
    return " ".join(out)


def coefficient(rng):
    """A nonzero coefficient: mostly small integers, sometimes halves."""
    c = rng.choice([v for v in range(-9, 10) if v != 0])
    if rng.random() < 0.2:
        c += 0.5
    return c


def model(seed):
    rng = random.Random(seed)
    n = rng.randint(2, 7)
    m = rng.randint(1, 6)
    mip = rng.random() < 0.5
    names = ["X%d" % (j + 1) for j in range(n)]
    # Per variable: kind (C, I, B) and bounds (lo, up); None is no bound.
    kinds, lows, ups = [], [], []
    for _ in range(n):
        kind = "C"
        if mip:
            kind = rng.choices("CIB", [0.4, 0.4, 0.2])[0]
        lo, up = 0, None
        if kind != "B":
            r = rng.random()
            if r < 0.15:
                lo = None                           # free
            elif r < 0.45:
                lo = rng.randint(-6, 2)             # a box, perhaps below zero
                up = lo + rng.randint(0, 12)
            elif r < 0.5:
                lo, up = rng.randint(-8, -2), rng.randint(-1, 0)   # wholly negative
        kinds.append(kind)
        lows.append(lo)
        ups.append(up)
    # A point within the bounds (whole numbers, so integer variables may take it): most rows
    # hold there, so that most models are feasible; the others take a random right-hand side.
    point = []
    for j in range(n):
        lo = lows[j] if lows[j] is not None else -5
        up = ups[j] if ups[j] is not None else lo + 8
        point.append(1 if kinds[j] == "B" and rng.random() < 0.5 else
                     (0 if kinds[j] == "B" else rng.randint(lo, up)))
    rows = []
    used = set()
    for i in range(m):
        k = rng.randint(1, n)
        vars_ = sorted(rng.sample(range(n), k))
        used.update(vars_)
        terms = [(coefficient(rng), j) for j in vars_]
        sense = rng.choices(["<=", ">=", "="], [0.45, 0.4, 0.15])[0]
        if rng.random() < 0.75:
            act = sum(c * point[j] for c, j in terms)
            slack = 0 if sense == "=" else rng.randint(0, 6)
            rhs = act + slack if sense == "<=" else act - slack
        else:
            rhs = rng.randint(-10, 30)
        rows.append((terms, sense, rhs))
    obj = []
    for j in range(n):
        if j not in used or rng.random() < 0.8:
            obj.append((coefficient(rng), j))
    if not obj:
        obj.append((coefficient(rng), rng.randrange(n)))
    maximise = rng.random() < 0.5

    # model text
    txt = ["! random model, seed %d;" % seed]
    txt.append("%s = %s;" % ("MAX" if maximise else "MIN",
                             linear([(c, names[j]) for c, j in obj], "*")))
    for i, (terms, sense, rhs) in enumerate(rows):
        txt.append("[R%d] %s %s %s;" % (i + 1, linear([(c, names[j]) for c, j in terms], "*"),
                                        sense, number(rhs)))
    for j in range(n):
        if kinds[j] == "B":
            txt.append("@BIN(%s);" % names[j])
            continue
        if kinds[j] == "I":
            txt.append("@GIN(%s);" % names[j])
        if lows[j] is None:
            txt.append("@FREE(%s);" % names[j])
        elif ups[j] is not None:
            txt.append("@BND(%s, %s, %s);" % (number(lows[j]), names[j], number(ups[j])))

    # MathProg twin
    mod = ["# random model, seed %d" % seed]
    for j in range(n):
        if kinds[j] == "B":
            mod.append("var %s binary;" % names[j])
            continue
        parts = ["var", names[j]]
        if kinds[j] == "I":
            parts.append("integer")
        bounds = []
        if lows[j] is not None:
            bounds.append(">= %s" % number(lows[j]))
        if ups[j] is not None:
            bounds.append("<= %s" % number(ups[j]))
        mod.append(" ".join(parts) + (" " + ", ".join(bounds) if bounds else "") + ";")
    rowtext = []
    for i, (terms, sense, rhs) in enumerate(rows):
        rowtext.append("s.t. r%d: %s %s %s;" % (i + 1, linear([(c, names[j]) for c, j in terms], "*"),
                                               sense, number(rhs)))
    objective = "%s obj: %s;" % ("maximize" if maximise else "minimize",
                                 linear([(c, names[j]) for c, j in obj], "*"))
    # The feasibility twin: the same rows and bounds without an objective, to tell an
    # infeasible model from an unbounded one where the simplex leaves it open.
    feas = mod + ["minimize obj: 0 * %s;" % names[0]] + rowtext + ["end;"]
    mod = mod + [objective] + rowtext + ["end;"]
    return "\n".join(txt) + "\n", "\n".join(mod) + "\n", "\n".join(feas) + "\n"


def featured(seed):
    """A model built around the shapes that have misled the solve sequence before: rows whose
    terms are all zero, columns only in the objective, coefficients from 1e-6 to 1e6, ranged
    pairs of rows, free, boxed, fixed, integer (some with fractional bounds) and binary
    columns, and equality chains that the structural analysis substitutes. Each is feasible
    at a known whole-number point, unbounded along a known ray from that point, or
    infeasible by a contradiction built in. Returns a dict: "text" (model text), "mod" (its
    MathProg twin), "feas" (the twin without its objective), "shape" ("feasible", "unbounded"
    or "infeasible"), "point" and "ray" (by column name; empty when none), "objpoint" (the
    objective at the point), "maximise" and "integer"."""
    rng = random.Random(1000003 * seed + 17)
    shape = rng.choices(["feasible", "unbounded", "infeasible"], [0.55, 0.25, 0.2])[0]
    mip = rng.random() < 0.45
    wide = rng.random() < 0.35
    n = rng.randint(2, 7)

    def coef():
        c = coefficient(rng)
        if wide:
            c = float("%.6g" % (c * 10.0 ** rng.randint(-6, 6)))
        return c

    kinds, lows, ups = [], [], []
    for _ in range(n):
        kind = rng.choices("CIB", [0.45, 0.4, 0.15])[0] if mip else "C"
        lo, up = 0, None
        if kind != "B":
            r = rng.random()
            if r < 0.18:
                lo = None                                  # free
            elif r < 0.45:
                lo = rng.randint(-6, 2)                    # a box, perhaps below zero
                up = lo + rng.randint(0, 12)
            elif r < 0.5:
                lo, up = rng.randint(-8, -2), rng.randint(-1, 0)   # wholly negative
            elif r < 0.55:
                lo = up = rng.randint(-3, 4)               # fixed
        kinds.append(kind)
        lows.append(lo)
        ups.append(up)
    point = []
    for j in range(n):
        lo = lows[j] if lows[j] is not None else -5
        up = ups[j] if ups[j] is not None else lo + 8
        point.append(rng.randint(0, 1) if kinds[j] == "B" else rng.randint(lo, up))
    # The ray: one or two columns that may grow without end (their upper bound dropped).
    ray = [0] * n
    if shape == "unbounded":
        cand = [j for j in range(n) if kinds[j] != "B"] or [0]
        for j in rng.sample(cand, min(len(cand), rng.randint(1, 2))):
            if kinds[j] == "B":
                kinds[j] = "C"
            ups[j] = None
            if lows[j] is not None and lows[j] > point[j]:
                lows[j] = point[j]
            ray[j] = 1

    rows = []     # [terms [(coef, column)], sense, rhs or None (made to hold at the point)]

    def add(terms, sense, rhs=None):
        rows.append([terms, sense, rhs])

    def some(k):
        return sorted(rng.sample(range(n), min(n, k)))

    for _ in range(rng.randint(1, 6)):
        pick = rng.random()
        if pick < 0.55:
            add([(coef(), j) for j in some(rng.randint(1, n))],
                rng.choices(["<=", ">=", "="], [0.45, 0.4, 0.15])[0])
        elif pick < 0.7:                                   # a ranged pair on one expression
            terms = [(coef(), j) for j in some(rng.randint(1, n))]
            add(terms, ">=")
            add(list(terms), "<=")
        elif pick < 0.85:                                  # an equality chain
            chain = rng.sample(range(n), rng.randint(2, min(n, 4)))
            for a, b in zip(chain, chain[1:]):
                add([(coef(), a), (coef(), b)], "=")
            if rng.random() < 0.5:
                add([(1, chain[-1])], "=")                 # which fixes the whole chain
        else:                                              # terms that are all zero
            j = rng.randrange(n)
            terms = [(0, j)] if rng.random() < 0.5 else [(1, j), (-1, j)]
            add(terms, rng.choice(["=", "=", "<=", ">="]), 0 if rng.random() < 0.6 else None)

    # Big-M links (seeds past 48000, which the known failures did not yet cover): a new binary
    # opens a column, X <= M * Y, and X >= -M * Y where X may go below zero, with M from 1e4
    # to 1e9; an integrality tolerance on Y is then worth up to M on the row.
    if seed > 48000 and mip and rng.random() < 0.35:
        big = 10.0 ** rng.choice([4, 6, 7, 8, 9])
        for j in rng.sample(range(n), min(n, rng.randint(1, 2))):
            if kinds[j] == "B" or ray[j]:
                continue
            kinds.append("B")
            lows.append(0)
            ups.append(None)
            ray.append(0)
            point.append(1 if point[j] != 0 else rng.randint(0, 1))
            y = len(kinds) - 1
            add([(1, j), (-big, y)], "<=", 0)
            if lows[j] is None or lows[j] < 0:
                add([(1, j), (big, y)], ">=", 0)
        n = len(kinds)
    # Rows with a ray column let the ray through: an equality row takes both ray columns
    # with opposite coefficients (or neither), an inequality row its sense from the ray.
    if shape == "unbounded":
        rc = [j for j in range(n) if ray[j]]
        for row in rows:
            terms, sense = row[0], row[1]
            dot = sum(c * ray[j] for c, j in terms)
            big = max(abs(c) for c, _ in terms)
            if sense == "=" and dot != 0:
                if len(rc) == 2 and all(any(j == k for _, j in terms) for k in rc):
                    c0 = next(c for c, j in terms if j == rc[0])
                    row[0] = [(c if j != rc[1] else -c0, j) for c, j in terms]
                else:
                    row[0] = [(c, j) for c, j in terms if not ray[j]] or [(0, terms[0][1])]
            elif sense != "=" and dot != 0 and abs(dot) < 1e-9 * big:
                row[0] = [(c, j) for c, j in terms if not ray[j]] or [(0, terms[0][1])]
            elif (sense == "<=" and dot > 0) or (sense == ">=" and dot < 0):
                row[1] = ">=" if sense == "<=" else "<="
    # the right-hand sides: each row holds at the point, with some slack on inequalities
    for row in rows:
        terms, sense, rhs = row
        if rhs is None:
            act = sum(c * point[j] for c, j in terms)
            slack = 0
            if sense != "=":
                slack = rng.choice([0, 0, 1, 3]) * (10.0 ** rng.randint(-3, 3) if wide else 1)
            rhs = act + slack if sense == "<=" else act - slack
            row[2] = int(rhs) if rhs == int(rhs) and abs(rhs) < 1e15 else float("%.15g" % rhs)
    if shape == "infeasible":
        how = rng.choice(["pair", "zero", "bound"] + (["parity"] if mip else []))
        if how == "pair":
            terms = [(coef(), j) for j in some(rng.randint(1, n))]
            act = sum(c * point[j] for c, j in terms)
            add(terms, ">=", float("%.12g" % (act + abs(act) * 1e-3 + 1)))
            add(list(terms), "<=", float("%.12g" % act))
            note = "a ranged pair with its bounds crossed"
        elif how == "zero":
            j = rng.randrange(n)
            terms = [(0, j)] if rng.random() < 0.5 else [(1, j), (-1, j)]
            add(terms, rng.choice(["=", ">="]), rng.randint(1, 5))
            note = "a row of no effect that cannot hold"
        elif how == "bound":
            j = rng.choice([k for k in range(n) if ups[k] is not None] or [0])
            if ups[j] is None:
                ups[j] = (lows[j] if lows[j] is not None else 0) + 4
            other = rng.choice([k for k in range(n) if k != j])
            if rng.random() < 0.6:                         # through a chain
                add([(1, j), (-1, other)], "=", 0)
                add([(1, other)], "=", ups[j] + 2)
            else:
                add([(1, j)], "=", ups[j] + 2)
            note = "an equality fixing a column beyond its bound"
        else:
            ints = [j for j in range(n) if kinds[j] in "IB"] or [0]
            if kinds[ints[0]] == "C":
                kinds[ints[0]] = "I"
            terms = [(2, j) for j in ints[:2]]
            add(terms, "=", 2 * sum(point[j] for _, j in terms) + 1)
            note = "an odd right-hand side on a row of even integer terms"
    else:
        note = ""
    used = {j for terms, _, _ in rows for _, j in terms}

    # the objective: some row columns, and every column in no row (which it alone holds)
    obj = [(coef(), j) for j in range(n) if j not in used or rng.random() < 0.7]
    if not obj:
        obj = [(coef(), rng.randrange(n))]
    maximise = rng.random() < 0.5
    if shape == "unbounded":
        dot = sum(c * ray[j] for c, j in obj)
        if dot == 0 or abs(dot) < 1e-9 * max(abs(c) for c, _ in obj):
            k = next(j for j in range(n) if ray[j])
            obj = [(c, j) for c, j in obj if not ray[j]] + [(abs(coef()), k)]
            dot = obj[-1][0]
        if (dot > 0) != maximise:
            maximise = not maximise
    else:
        # a column in the objective only is bounded on its improving side
        for c, j in obj:
            if j in used or kinds[j] == "B":
                continue
            if (c > 0) == maximise and ups[j] is None:
                ups[j] = max(point[j], (lows[j] if lows[j] is not None else point[j]) + rng.randint(0, 9))
            if (c > 0) != maximise and lows[j] is None:
                lows[j] = min(point[j], rng.randint(-9, 0))
    # An integer column sometimes has a fractional bound: the whole numbers inside count.
    written = {}
    for j in range(n):
        if kinds[j] == "I" and ups[j] is not None and lows[j] is not None and rng.random() < 0.3:
            written[j] = (lows[j] - rng.choice([0, 0.5, 0.25]), ups[j] + rng.choice([0.5, 0.75]))

    names = ["X%d" % (j + 1) for j in range(n)]

    def lin(terms):
        if len(terms) == 1 and terms[0][0] == 0:
            return "0 * %s" % names[terms[0][1]]
        return linear([(c, names[j]) for c, j in terms], "*")

    def num(v):
        return number(v) if v == int(v) and abs(v) < 1e15 else "%.15g" % v

    txt = ["! seed %d: %s;" % (seed, shape)] + (["! %s;" % note] if note else [])
    txt.append("%s = %s;" % ("MAX" if maximise else "MIN", lin(obj)))
    for i, (terms, sense, rhs) in enumerate(rows):
        txt.append("[R%d] %s %s %s;" % (i + 1, lin(terms), sense, num(rhs)))
    for j in range(n):
        if kinds[j] == "B":
            txt.append("@BIN(%s);" % names[j])
            continue
        if kinds[j] == "I":
            txt.append("@GIN(%s);" % names[j])
        lo, up = written.get(j, (lows[j], ups[j]))
        if lo is None and up is None:
            txt.append("@FREE(%s);" % names[j])
        elif lo is None:
            txt.append("@BND(-1E30, %s, %s);" % (names[j], num(up)))
        elif up is not None:
            txt.append("@BND(%s, %s, %s);" % (num(lo), names[j], num(up)))
        elif lo != 0:
            txt.append("@BND(%s, %s, 1E30);" % (num(lo), names[j]))
    # A statement may go on over several lines: no line is longer than 60 characters.
    short = []
    for line in txt:
        while len(line) > 60:
            cut = max(line.rfind(" + ", 0, 60), line.rfind(" - ", 0, 60))
            if cut <= 0:
                break
            short.append(line[:cut])
            line = "  " + line[cut + 1:]
        short.append(line)
    txt = short
    mod = ["# featured random model, seed %d: %s" % (seed, shape)]
    for j in range(n):
        if kinds[j] == "B":
            mod.append("var %s binary;" % names[j])
            continue
        parts = ["var", names[j]] + (["integer"] if kinds[j] == "I" else [])
        bounds = []
        if lows[j] is not None:
            bounds.append(">= %s" % num(lows[j]))
        if ups[j] is not None:
            bounds.append("<= %s" % num(ups[j]))
        mod.append(" ".join(parts) + (" " + ", ".join(bounds) if bounds else "") + ";")
    rowtext = ["s.t. r%d: %s %s %s;" % (i + 1, lin(terms), sense, num(rhs))
               for i, (terms, sense, rhs) in enumerate(rows)]
    objective = "%s obj: %s;" % ("maximize" if maximise else "minimize", lin(obj))
    feas = mod + ["minimize obj: 0 * %s;" % names[0]] + rowtext + ["end;"]
    mod = mod + [objective] + rowtext + ["end;"]
    return {"seed": seed, "shape": shape, "text": "\n".join(txt) + "\n", "mod": "\n".join(mod) + "\n",
            "feas": "\n".join(feas) + "\n",
            "point": {names[j]: point[j] for j in range(n)} if shape != "infeasible" else {},
            "ray": {names[j]: ray[j] for j in range(n) if ray[j]},
            "objpoint": sum(c * point[j] for c, j in obj), "maximise": maximise,
            "integer": any(k in "IB" for k in kinds)}


def main():
    if sys.argv[1] == "--featured":
        import json
        for seed in range(int(sys.argv[2]), int(sys.argv[3]) + 1):
            print(json.dumps(featured(seed)))
        return
    out, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    for seed in range(first, last + 1):
        txt, mod, feas = model(seed)
        with open("%s/rnd%03d.txt" % (out, seed), "w") as f:
            f.write(txt)
        with open("%s/rnd%03d.mod" % (out, seed), "w") as f:
            f.write(mod)
        with open("%s/rnd%03d.feas" % (out, seed), "w") as f:
            f.write(feas)


if __name__ == "__main__":
    main()
