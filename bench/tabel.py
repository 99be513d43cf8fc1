#!/usr/bin/env python3
"""The benchmarks' table: each pair's ratio of path to floor (median of its repetitions, their
minimum and maximum) beside its goal from bench/tinte.txt.

    tabel.py DOSAR              the table of one run: the repetitions in every JSON file the
                                programs wrote under DOSAR (one folder per round), pooled
    tabel.py DOSAR DOSAR...     each run's median side by side, and how far the farthest lies
                                from their median

The median leaves out the rounds a neighbour's load raised (see rezultate): a pair with such a
round is marked "*", its minimum and maximum still over every round.
A report, not a test: it exits 0 whatever the ratios are.
"""
import json
import os
import re
import statistics
import sys

# A round all of whose repetitions of one pair lie further than this above the lowest round's
# median ran under a neighbour's load: it is left out of the pair's median, and the pair is marked.
RUNDE_DEPARTE = 1.15
TINTE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tinte.txt")


def tinte():
    """(pair, measure, bound or None) in the file's order."""
    r = []
    with open(TINTE, encoding="utf-8") as f:
        for linie in f:
            linie = linie.split("#", 1)[0].split()
            if not linie:
                continue
            pereche, masura, prag = linie
            r.append((pereche, masura, None if prag == "-" else float(prag)))
    return r


def fisiere_json(dosar):
    for radacina, dosare, nume in os.walk(dosar):
        dosare.sort()
        for n in sorted(nume):
            if n.endswith(".json"):
                yield os.path.join(radacina, n)


def repetitii(dosar):
    """{(pair, label): [counters of one repetition, ...]} over every round, in the programs' order;
    each repetition also says its round (its file's folder) under "runda"."""
    r = {}
    for cale in fisiere_json(dosar):
        try:
            with open(cale, encoding="utf-8") as f:
                date = json.load(f)
        except (OSError, ValueError) as e:
            print("tabel: %s nu se poate citi (%s)" % (cale, e), file=sys.stderr)
            continue
        for b in date.get("benchmarks", []):
            if b.get("run_type") != "iteration" or "raport" not in b or b.get("error_occurred"):
                continue
            pereche = b["run_name"].split("/")[0]
            r.setdefault((pereche, b.get("label", "")), []).append(dict(b, runda=os.path.dirname(cale)))
    return r


def rezultate(dosar):
    """{(pair, label): {"n": size, "median"|"min"|"max": {counter: value}, "runde": bool}}: each
    counter's median over the repetitions of the quiet rounds, its minimum and maximum over those
    of every round; "runde" is true where a round was left out. A neighbour's load slows a path
    more than its floor and lasts minutes, so it raises some rounds and not others, while a
    slower add-on raises them all: a round each of whose repetitions lies more than RUNDE_DEPARTE
    above the lowest round's median was loaded, and is left out of the median (a round that is
    only noisy keeps some repetition below that, and stays)."""
    r = {}
    for (pereche, eticheta), lista in repetitii(dosar).items():
        pe_runde = {}
        for b in lista:
            pe_runde.setdefault(b["runda"], []).append(b)
        mediane = {runda: statistics.median(b["raport"] for b in v) for runda, v in pe_runde.items()}
        prag = min(mediane.values()) * RUNDE_DEPARTE
        linistite = [b for v in pe_runde.values() if min(b["raport"] for b in v) <= prag for b in v]
        contoare = [k for k, v in lista[0].items() if isinstance(v, (int, float)) and not isinstance(v, bool)]
        intrare = {"n": marime(eticheta), "median": {}, "min": {}, "max": {}}
        for k in contoare:
            v = [b[k] for b in lista if k in b]
            intrare["min"][k], intrare["max"][k] = min(v), max(v)
            intrare["median"][k] = statistics.median(b[k] for b in linistite if k in b)
        intrare["runde"] = len(linistite) < len(lista)
        r[(pereche, eticheta)] = intrare
    return r


def marime(eticheta):
    m = re.match(r"^([\d ]+\d)", eticheta)
    return int(m.group(1).replace(" ", "")) if m else 0


def restul(eticheta):
    """The label without its leading count: what the sizes of one kind share."""
    return re.sub(r"^[\d ]+\d\s*", "", eticheta)


def valori(intrare, masura):
    """(median, low, high) of one measure of one pair's size."""
    if masura == "ritm":
        return tuple(1 / intrare[a]["raport"] for a in ("median", "max", "min"))
    contor = "raport" if masura == "timp" else masura
    return tuple(intrare[a][contor] for a in ("median", "min", "max"))


def liniare(rez, pereche):
    """Per kind of size of a pair: (label, (median, low, high)) of the ratio at the largest size
    over the ratio at the smallest; the range is the widest the repetitions allow."""
    grupuri = {}
    for (p, eticheta), intrare in rez.items():
        if p == pereche:
            grupuri.setdefault(restul(eticheta), []).append((intrare["n"], eticheta, intrare))
    r = []
    for rest, lista in grupuri.items():
        if len(lista) < 2:
            continue
        lista.sort(key=lambda x: x[0])
        (_, e0, mic), (_, e1, mare) = lista[0], lista[-1]
        v = (mare["median"]["raport"] / mic["median"]["raport"], mare["min"]["raport"] / mic["max"]["raport"],
             mare["max"]["raport"] / mic["min"]["raport"])
        cuvinte = (e0 + " → " + e1) if not rest else (e0.replace(rest, "").strip() + " → " + e1)
        r.append((cuvinte, v, mic["runde"] or mare["runde"]))
    return r


def randuri(rez):
    """Rows (pair and measure, size, measure, (median, low, high), bound, a round left out): the
    file's goals first, then every other pair's time ratio."""
    r = []
    numite = set()
    for pereche, masura, prag in tinte():
        if masura == "liniar":
            for eticheta, v, runde in liniare(rez, pereche):
                r.append((pereche + " liniar", eticheta, masura, v, prag, runde))
            continue
        for (p, eticheta), intrare in rez.items():
            if p != pereche:
                continue
            contor = "raport" if masura in ("timp", "ritm") else masura
            if contor not in intrare["median"]:
                continue
            if contor == "raport":
                numite.add(p)
            nume = pereche if contor == "raport" else pereche + " " + masura
            r.append((nume, eticheta, masura, valori(intrare, masura), prag, contor == "raport" and intrare["runde"]))
    for (p, eticheta), intrare in rez.items():
        if p not in numite:
            r.append((p, eticheta, "timp", valori(intrare, "timp"), None, intrare["runde"]))
    return r


def scrie(masura, v):
    if masura == "ritm":
        return "%.0f %%" % (100 * v)
    return ("%.2f×" if v >= 0.1 else "%.2g×") % v


def tinta(masura, prag):
    if prag is None:
        return "—"
    return ("≥ " if masura == "ritm" else "≤ ") + scrie(masura, prag)


def atinsa(masura, v, prag):
    if prag is None:
        return "—"
    return "da" if (v >= prag if masura == "ritm" else v <= prag) else "NU"


def tabel(linii, antet):
    latimi = [max(len(l[i]) for l in [antet] + linii) for i in range(len(antet))]
    for l in [antet, ["-" * w for w in latimi]] + linii:
        print("  ".join(c.ljust(w) for c, w in zip(l, latimi)).rstrip())


def unul(dosar):
    linii = []
    marcate = False
    for nume, eticheta, masura, (m, lo, hi), prag, runde in randuri(rezultate(dosar)):
        interval = "%s (%s – %s)" % (scrie(masura, m), scrie(masura, lo), scrie(masura, hi))
        linii.append([nume, eticheta, interval + (" *" if runde else ""), tinta(masura, prag), atinsa(masura, m, prag)])
        marcate = marcate or runde
    tabel(linii, ["drum", "marime", "mediana (min – max)", "tinta", "atinsa"])
    if marcate:
        print("\n* fara rundele ale caror repetitii trec toate de %.2f × mediana celei mai joase: masina a avut "
              "vecini ocupati in ele" % RUNDE_DEPARTE)


def mai_multe(dosare):
    rulari = [{(r[0], r[1]): r for r in randuri(rezultate(d))} for d in dosare]
    linii = []
    marcate = False
    for cheie, (nume, eticheta, masura, _, prag, _) in rulari[0].items():
        ale_lor = [r[cheie] for r in rulari if cheie in r]
        mediane = [x[3][0] for x in ale_lor]
        centru = statistics.median(mediane)
        abatere = max(abs(x / centru - 1) for x in mediane) if centru else 0
        texte = [scrie(masura, x[3][0]) + ("*" if x[5] else "") for x in ale_lor]
        linii.append([nume, eticheta, "  ".join(texte), "±%.0f %%" % (100 * abatere), tinta(masura, prag)])
        marcate = marcate or any(x[5] for x in ale_lor)
    tabel(linii, ["drum", "marime", "medianele rularilor", "abatere", "tinta"])
    if marcate:
        print("\n* o rulare cu runde lasate deoparte (vezi tabelul ei)")


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    if len(sys.argv) == 2:
        unul(sys.argv[1])
    else:
        mai_multe(sys.argv[1:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
