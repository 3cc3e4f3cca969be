#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_tablefile: small table files in the store's format
(application_id 'TRSV', user_version 1, a "fields" table and a "data" table), with 512-byte
pages so that the fuzzer starts from small inputs. Run from the fuzz/ folder; the files are
kept in the repository, so this is needed only when the format changes."""

import os
import sqlite3

TRIP = [("Datum", "date", 0), ("Odjezd", "time", 0), ("Prijezd", "time", 0),
        ("Misto", "text", 250), ("Ucel", "text", 30), ("Soukrome", "boolean", 0),
        ("UjetoKm", "float", 0), ("Sazba", "float", 0), ("Jizdne", "float", 0),
        ("Stravne", "float", 0), ("Ostatni", "float", 0), ("Poznamka", "text", 120),
        ("CelkemKC", "float", 0), ("Prives", "boolean", 0), ("PrivesCZ", "text", 5),
        ("Ridic", "text", 50), ("Vozidlo", "text", 50), ("Tachometr", "float", 0),
        ("StravneActive", "boolean", 0)]
COLUMN = {"float": "REAL", "integer": "INTEGER", "boolean": "INTEGER"}


def make(path, fields, rows):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.executescript("PRAGMA page_size = 512; PRAGMA application_id = 1414681430;"
                     "PRAGMA user_version = 1;"
                     "CREATE TABLE fields(position INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                     " type TEXT NOT NULL, size INTEGER NOT NULL);")
    columns = ", ".join('"%s" %s' % (n, COLUMN.get(t, "TEXT")) for n, t, _ in fields)
    db.execute("CREATE TABLE data(%s)" % columns)
    db.executemany("INSERT INTO fields VALUES(?, ?, ?, ?)",
                   [(i, n, t, s) for i, (n, t, s) in enumerate(fields)])
    marks = ", ".join("?" * len(fields))
    db.executemany("INSERT INTO data VALUES(%s)" % marks, rows)
    db.commit()
    db.execute("VACUUM")
    db.close()


def trip(date, place, km, driver):
    return [date, "08:00", "10:30", place, "Služebně", 0, km, 4.1, km * 4.1, None, 0,
            "", km * 4.1, 0, "Ne", driver, "1AB 2345", 1000 + km, 0]


os.makedirs("corpus/tablefile", exist_ok=True)
make("corpus/tablefile/logbook.trs", TRIP,
     [trip("2024-01-05", "Praha - Brno", 205.5, "Novák"),
      trip("2024-01-06", "Brno - Praha", 205.5, "Novák"),
      trip("2024-02-29", "Čáslav", 12.0, None)])
make("corpus/tablefile/catalogue.db", [("ZNACKA", "text", 50), ("MODEL", "text", 50)],
     [("Škoda", "Fabia"), ("Škoda", "Octavia"), ("Tatra", "613")])
make("corpus/tablefile/empty.trs", TRIP, [])
