#!/usr/bin/env python3
"""Generate Trasovník's shipped reference tables (UTF-8 TSV).

Reads the public fact files (rates.tsv, obce.txt, cars.tsv) from a data
directory and writes the TSV tables in resources/reference/, from which the
build-time tool trasovnik-mkref makes the .db files.

This is a maintainer tool: the build does not run it.  Its outputs are
committed to the repository; rerun it only when the fact files change and
commit the regenerated tables together with any change to this script.

Usage:
    python3 tools/make_reference.py [DATA_DIR] [OUTPUT_DIR]

DATA_DIR defaults to the shared data folder beside the repository this
script lives in (../shared/data from the repository's root), OUTPUT_DIR to
resources/reference in that repository.  The script prints the folders it
read and wrote.  Standard library only; the output is deterministic (same
input, byte-identical output).
"""

import re
import sys
from decimal import Decimal, InvalidOperation
from pathlib import Path

# Both defaults follow from where this file lives, so the script works from
# any checkout or worktree and from any current directory.
REPO_ROOT = Path(__file__).resolve().parent.parent
DEFAULT_DATA = REPO_ROOT.parent / "shared" / "data"
DEFAULT_OUT = REPO_ROOT / "resources" / "reference"

SOURCE_SEP = " | "

# Every figure must be traceable to the decree or law that gives it, which
# the collection of laws cites as number/year Sb. ("vyhl. 573/2025 Sb.",
# "částka 52/1996 Sb." for the ministry's older measures).
DECREE = re.compile(r"\b\d+/\d{4} Sb\.")

# ---------------------------------------------------------------------------
# Rate tables
# ---------------------------------------------------------------------------

FUEL_COLUMNS = ["Natural 95", "Natural 98", "Special", "Super", "Super+",
                "Nafta", "Nafta diesel+", "Jine"]
BASIC_COLUMNS = ["Motocykl", "Osobní", "Nakladni", "Zvlastni"]
MEAL_COLUMNS = ["5-12", "12-18", "18-"]

# key -> list of (first year, last year or None, column).  The year is that
# of the rates.tsv row the value comes from: the decrees reused some names
# for different grades over the years.  One key may fill several columns:
# the application has a column for every grade a vehicle may name, and the
# Labour Code takes the average price of the fuel concerned, so a grade the
# decrees no longer list on its own takes the price of the grade it is.
KEY_MAP = {
    "fuel": {
        "natural95": [(1998, 2000, "Natural 95"), (2008, None, "Natural 95"),
                      # From 2008 the 95-octane grade the decrees of
                      # 2001-2007 called Super.
                      (2008, None, "Super")],
        "super": [(2001, 2007, "Natural 95"), (1998, 2007, "Super")],
        "super_plus": [(2001, 2007, "Natural 98"), (2001, 2007, "Super+")],
        # 98-octane petrol is what is sold as Super plus.
        "natural98": [(2008, None, "Natural 98"), (2008, None, "Super+")],
        "special_petrol": [(1998, 2007, "Special")],
        "petrol91": [(2008, 2011, "Special")],
        # The decrees give one diesel price, premium grades included.
        "diesel": [(None, None, "Nafta"), (None, None, "Nafta diesel+")],
        "electricity_kwh": [(2020, None, "Jine")],
        # 91 O Normal (2001-2007) has no column in the application.
        "normal91": [],
    },
    "basic": {
        "motorcycle": [(None, None, "Motocykl")],
        "passenger": [(None, None, "Osobní")],
    },
    "meal": {
        "meal_5_12": [(None, None, "5-12")],
        "meal_12_18": [(None, None, "12-18")],
        "meal_18": [(None, None, "18-")],
    },
}

# Key ranges that the data files say should exist; a key outside them
# means the fact file changed meaning and the mapping needs a look.
KEY_VALID_YEARS = {
    "natural95": [(1998, 2000), (2008, None)],
    "super": [(1998, 2007)],
    "super_plus": [(2001, 2007)],
    "natural98": [(2008, None)],
    "special_petrol": [(1998, 2007)],
    "petrol91": [(2008, 2011)],
    "normal91": [(2001, 2007)],
    "electricity_kwh": [(2020, None)],
}

# Dates on which the fact file holds partial amendments (only the changed
# keys are listed; the rest stays as before).
KNOWN_AMENDMENT_DATES = {
    "1996-05-01", "1996-07-01", "1996-12-01",
    "2000-09-19", "2021-10-19", "2022-03-12", "2022-05-14",
    "2022-08-20", "2023-04-01", "2023-07-01",
}

# From this year on the lorry/bus/tractor rate is at least twice the
# passenger-car rate (Labour Code 262/2006 Sb. §157).
LORRY_FROM_YEAR = 2007


def in_range(year, first, last):
    return (first is None or year >= first) and (last is None or year <= last)


def fail(msg):
    sys.exit("make_reference: error: " + msg)


def warn(msg):
    print("make_reference: warning: " + msg, file=sys.stderr)


def check_cell(text, where):
    if "\t" in text or "\n" in text or "\r" in text:
        fail(f"{where}: tab or line break in value {text!r}")
    return text


def read_rates(path):
    """Return the rows of rates.tsv as dicts, in file order."""
    rows = []
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    header = lines[0].rstrip("\r").split("\t")
    expected = ["valid_from", "kind", "key", "value", "source"]
    if header != expected:
        fail(f"{path}: unexpected header {header}")
    for n, line in enumerate(lines[1:], start=2):
        line = line.rstrip("\r")
        if not line:
            continue
        cells = line.split("\t")
        if len(cells) != 5:
            fail(f"{path}:{n}: expected 5 cells, got {len(cells)}")
        date, kind, key, value, source = (c.strip() for c in cells)
        if len(date) != 10 or date[4] != "-" or date[7] != "-":
            fail(f"{path}:{n}: bad date {date!r}")
        if kind not in KEY_MAP:
            fail(f"{path}:{n}: unknown kind {kind!r}")
        if key not in KEY_MAP[kind]:
            fail(f"{path}:{n}: unknown {kind} key {key!r}")
        try:
            Decimal(value)
        except InvalidOperation:
            fail(f"{path}:{n}: bad number {value!r}")
        if "," in value or not value:
            fail(f"{path}:{n}: bad number {value!r}")
        year = int(date[:4])
        ranges = KEY_VALID_YEARS.get(key)
        if ranges and not any(in_range(year, a, b) for a, b in ranges):
            fail(f"{path}:{n}: key {key} not expected in {year}")
        if not DECREE.search(source):
            fail(f"{path}:{n}: source names no decree or law: {source!r}")
        rows.append({"n": n, "date": date, "kind": kind, "key": key,
                     "value": value, "source": source})
    return rows


def columns_for(row):
    year = int(row["date"][:4])
    return [col for first, last, col in KEY_MAP[row["kind"]][row["key"]]
            if in_range(year, first, last)]


def build_rate_table(rows, kind, columns):
    """One output row per date on which something of `kind` changes.

    State is kept per application column: each column holds the rates.tsv
    row its value comes from.  A 1 January date (or the first date of the
    kind) starts a new block and clears every column; other dates are
    amendments that overwrite only the columns their keys fill.
    """
    kind_rows = [r for r in rows if r["kind"] == kind]
    dates = sorted({r["date"] for r in kind_rows})
    state = {}  # column -> source row
    out = []
    for i, date in enumerate(dates):
        todays = [r for r in kind_rows if r["date"] == date]
        seen_keys = set()
        for r in todays:
            if r["key"] in seen_keys:
                fail(f"rates.tsv:{r['n']}: {kind} key {r['key']} twice on {date}")
            seen_keys.add(r["key"])
        if date[5:] == "01-01" or i == 0:
            state = {}
        elif date not in KNOWN_AMENDMENT_DATES:
            warn(f"{kind}: {date} treated as an amendment (not a known date)")
        for r in todays:
            for col in columns_for(r):
                state[col] = r

        values = {c: "" for c in columns}
        contributors = []
        for col in columns:
            r = state.get(col)
            if r is not None:
                values[col] = r["value"]
                contributors.append(r)
        if kind == "basic" and int(date[:4]) >= LORRY_FROM_YEAR:
            r = state.get("Osobní")
            if r is not None:
                values["Nakladni"] = str(Decimal(r["value"]) * 2)

        # The date's own rows first, then carried-over rows in file order.
        contributors.sort(key=lambda r: (r["date"] != date, r["n"]))
        sources = []
        for r in contributors:
            if r["source"] not in sources:
                sources.append(r["source"])
        out.append([date] + [values[c] for c in columns]
                   + [SOURCE_SEP.join(sources)])
    return with_gaps(out, columns)


GAP_SOURCE = "bez ověřeného údaje: pro toto období žádný předpis nenalezen"


def with_gaps(table, columns):
    """Adds an empty row on 1 January of the first year of every run of years
    without any row, so that values of an earlier year are not taken for
    years nobody verified; a trip in such a year then reports the missing
    figure instead of computing with a guess."""
    years = {int(row[0][:4]) for row in table}
    out = []
    for row in table:
        year = int(row[0][:4])
        if out:
            previous = int(out[-1][0][:4])
            if year - previous > 1 and (previous + 1) not in years:
                out.append([f"{previous + 1}-01-01"] + [""] * len(columns)
                           + [GAP_SOURCE])
        out.append(row)
    return out


# ---------------------------------------------------------------------------
# Lists
# ---------------------------------------------------------------------------

MAX_TEXT = 50


def read_lines(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    if text.startswith("\ufeff"):
        text = text[1:]
    lines = [l.rstrip("\r") for l in text.split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def build_obce(path):
    names = []
    seen = set()
    for n, line in enumerate(read_lines(path), start=1):
        name = line.strip()
        if not name:
            fail(f"{path}:{n}: empty line")
        check_cell(name, f"{path}:{n}")
        if name in seen:
            fail(f"{path}:{n}: duplicate municipality {name!r}")
        seen.add(name)
        if len(name) > MAX_TEXT:
            warn(f"{path}:{n}: name longer than {MAX_TEXT}: {name!r}")
        names.append([name])
    return names


def build_cars(path):
    lines = read_lines(path)
    if lines[0].split("\t") != ["MAKE", "MODEL"]:
        fail(f"{path}: unexpected header {lines[0]!r}")
    out = []
    seen = set()
    for n, line in enumerate(lines[1:], start=2):
        cells = line.split("\t")
        if len(cells) != 2:
            fail(f"{path}:{n}: expected 2 cells, got {len(cells)}")
        make, model = (c.strip() for c in cells)
        if not make or not model:
            fail(f"{path}:{n}: empty make or model")
        for v in (make, model):
            if len(v) > MAX_TEXT:
                warn(f"{path}:{n}: value longer than {MAX_TEXT}: {v!r}")
        if (make, model) in seen:
            warn(f"{path}:{n}: duplicate row {make!r} {model!r}")
        seen.add((make, model))
        out.append([make, model])
    return out


# ---------------------------------------------------------------------------
# Example rows for the user's own tables
# ---------------------------------------------------------------------------

TR_CARS = (
    ["Vozidlo", "Typ", "SPZ", "CisloMotoru", "Vlastnictvi", "Ridic", "Palivo",
     "ObsahValcu", "Kategorie", "Spotreba", "Poznamka", "Tachometr"],
    [["Osobní automobil", "Škoda Octavia", "1AB 2345", "", "Soukromé",
      "Jan Novák", "Natural 95", "1598", "Osobní", "6.5",
      "Vzorové vozidlo – upravte nebo smažte.", "0"]],
)
RIDICI = (
    ["JmenoPrijmeni", "Ulice", "Misto", "Poznamka"],
    [["Jan Novák", "", "Praha", "vzor"]],
)
CASTE = (
    ["Misto", "km"],
    [["Praha - Brno", "205"]],
)


# ---------------------------------------------------------------------------

def write_tsv(path, header, rows):
    for row in rows:
        if len(row) != len(header):
            fail(f"{path.name}: row {row} has {len(row)} cells, "
                 f"header has {len(header)}")
        for cell in row:
            check_cell(cell, path.name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(header) + "\n")
        for row in rows:
            f.write("\t".join(row) + "\n")
    print(f"{path.name}: {len(rows)} rows")


def main(argv):
    if len(argv) > 3:
        sys.exit(__doc__)
    data = Path(argv[1]) if len(argv) > 1 else DEFAULT_DATA
    out = Path(argv[2]) if len(argv) > 2 else DEFAULT_OUT
    if not data.is_dir():
        fail(f"data folder {data} not found; pass DATA_DIR as the first "
             f"argument")
    print(f"make_reference: reading facts from {data.resolve()}")
    out.mkdir(parents=True, exist_ok=True)
    print(f"make_reference: writing tables to {out.resolve()}")

    rates = read_rates(data / "rates.tsv")
    for kind in ("basic", "fuel", "meal"):
        for r in rates:
            if r["kind"] == kind and not columns_for(r):
                warn(f"rates.tsv:{r['n']}: {kind} key {r['key']} "
                     f"({r['date']}) has no column; not used")
    write_tsv(out / "cenyPHM.tsv", ["Od"] + FUEL_COLUMNS + ["source"],
              build_rate_table(rates, "fuel", FUEL_COLUMNS))
    write_tsv(out / "zakladni.tsv", ["Od"] + BASIC_COLUMNS + ["source"],
              build_rate_table(rates, "basic", BASIC_COLUMNS))
    write_tsv(out / "stravne.tsv", ["Od"] + MEAL_COLUMNS + ["source"],
              build_rate_table(rates, "meal", MEAL_COLUMNS))

    write_tsv(out / "obce.tsv", ["Mesto"], build_obce(data / "obce.txt"))
    write_tsv(out / "dbcars.tsv", ["ZNACKA", "MODEL"],
              build_cars(data / "cars.tsv"))

    write_tsv(out / "tr_cars.tsv", *TR_CARS)
    write_tsv(out / "ridici.tsv", *RIDICI)
    write_tsv(out / "caste.tsv", *CASTE)


if __name__ == "__main__":
    main(sys.argv)
