#!/usr/bin/env python3
"""Rewrites the nation column (sNazione) of the municipality table from ISO 3166-1 letters ("ITA") to the
ISO 3166-1 numeric code ("380"), which is what the address windows take (up to three digits).

The numeric codes come from Debian's iso-codes table (package iso-codes). An empty nation stays empty; a
code that the table does not know stops the conversion. Everything else in the file is kept as it is:
UTF-8, CRLF line ends, the header, the order of the rows.

    scripts/nation_numeric.py SOURCE.csv resources/data/codici_comuni.csv
"""
import csv
import io
import json
import sys

ISO_TABLE = "/usr/share/iso-codes/json/iso_3166-1.json"


def numeric_codes(path=ISO_TABLE):
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)["3166-1"]
    return {e["alpha_3"]: e["numeric"] for e in entries}


def convert(source, target, codes):
    with open(source, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    header = rows[0]
    column = header.index("sNazione")
    unknown = set()
    for row in rows[1:]:
        letters = row[column]
        if not letters:
            continue
        if letters.isdigit():
            continue  # already numeric
        if letters not in codes:
            unknown.add(letters)
            continue
        row[column] = codes[letters]
    if unknown:
        sys.exit("unknown ISO 3166-1 codes: " + ", ".join(sorted(unknown)))
    out = io.StringIO(newline="")
    csv.writer(out, lineterminator="\r\n").writerows(rows)
    with open(target, "w", encoding="utf-8", newline="") as f:
        f.write(out.getvalue())
    return len(rows) - 1


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    count = convert(sys.argv[1], sys.argv[2], numeric_codes())
    print(f"{count} rows written to {sys.argv[2]}")


if __name__ == "__main__":
    main()
