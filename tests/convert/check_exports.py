#!/usr/bin/env python3
"""The converter's JSON against docs/converter.schema.json, its data
packages against the published tabular data package rules
(tests/fixtures/tabular-data-package.schema.json), its CSV read by an
RFC 4180 reader and its workbooks unpacked (written under a comma-decimal
locale too), for every fixture data file. Each schema is also shown to
refuse what it must, so a schema that accepts anything fails here.

usage: check_exports.py CONVERTER FIXTURES_DIR DOCS_DIR
"""
import copy
import csv
import io
import json
import math
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile
import zlib

import jsonschema

converter, fixtures, docs = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


NUMBER = re.compile(r"-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?")


def csv_text(value):
    """A record text as the CSV writes it: control characters but TAB as
    blanks, and a text a spreadsheet would compute (no finite number) marked
    with a leading apostrophe."""
    spaced = "".join(" " if ord(c) < 32 and c != "\t" else c for c in value)
    number = NUMBER.fullmatch(value) is not None and math.isfinite(float(value))
    return "'" + spaced if value[:1] in ("=", "+", "-", "@", "\t", "\r") and not number else spaced


def convert(*args, env=None):
    run = subprocess.run([converter, *args], capture_output=True, env=env)
    check(run.returncode == 0, f"{args}: exit {run.returncode}: {run.stderr.decode(errors='replace')}")
    return run.stdout


def validator(path):
    schema = json.loads(path.read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())


json_schema = validator(docs / "converter.schema.json")
package_schema = validator(fixtures / "tabular-data-package.schema.json")
# Table Schema's number: optional sign, digits with an optional fraction,
# an optional exponent, or NaN/INF (which the converter never writes).
number = re.compile(r"^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$")

SHEET = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def check_workbook(label, path, doc):
    with zipfile.ZipFile(path) as z:
        check(z.testzip() is None, f"{label}: damaged archive")
        for part in z.namelist():
            if part.endswith(".xml"):
                text = z.read(part).decode("utf-8")
                check(not re.search(r'="-?\d+,\d+"', text), f"{label}: {part} has a decimal comma")
        names = [s.get("name") for s in ET.fromstring(z.read("xl/workbook.xml")).iter(SHEET + "sheet")]
        check(names == ["Data", "Record"], f"{label}: sheets {names}")
        shared = ["".join(t.text or "" for t in si.iter(SHEET + "t"))
                  for si in ET.fromstring(z.read("xl/sharedStrings.xml")).iter(SHEET + "si")]

        def rows(part):
            table = []
            for row in ET.fromstring(z.read(part)).iter(SHEET + "row"):
                cells = []
                for c in row.iter(SHEET + "c"):
                    v = c.find(SHEET + "v")
                    if c.get("t") == "s":
                        cells.append(shared[int(v.text)])
                    elif v is not None:
                        check(number.match(v.text) is not None, f"{label}: number text {v.text!r}")
                        cells.append(float(v.text))
                    else:
                        cells.append("")
                table.append(cells)
            return table

        data = rows("xl/worksheets/sheet1.xml")
        check(data[0] == ["time (s)", "potential (V)"], f"{label}: header {data[0]}")
        check([r[0] for r in data[1:]] == doc["time_s"] and [r[1] for r in data[1:]] == doc["potential_V"],
              f"{label}: the points' cells against the stored values")
        record = {r[0]: (r[1] if len(r) > 1 else "") for r in rows("xl/worksheets/sheet2.xml")}
        expected = {k: v for k, v in doc.items() if k not in ("time_s", "potential_V", "transition", "transitions")}
        expected.update(flat_transitions(doc))
        check(record == expected, f"{label}: record sheet {record} against {expected}")


def flat_transitions(doc):
    """The transitions as the CSV's lines and the record sheet name them."""
    flat = {}
    for i, t in enumerate(doc["transitions"], 1):
        flat.update({f"transition_{i}_{k}": v for k, v in t.items() if v is not None})
    if doc["transitions"]:
        flat["transition_method"] = doc["transition"]["method"]
    return flat


inputs = sorted(fixtures.glob("*.gvt"))
check(len(inputs) >= 2, f"fixture data files: {inputs}")
with tempfile.TemporaryDirectory() as scratch:
    for gvt in inputs:
        doc = json.loads(convert("--to", "json", str(gvt), "-"))
        errors = [e.message for e in json_schema.iter_errors(doc)]
        check(not errors, f"{gvt.name}: json: {errors}")
        check(len(doc["time_s"]) == len(doc["potential_V"]) == doc["points"], f"{gvt.name}: array lengths")

        # The CSV: every line a record an RFC 4180 reader splits as written.
        rows = list(csv.reader(io.StringIO(convert("--to", "csv", str(gvt), "-").decode("utf-8"), newline="")))
        comments = [r for r in rows if r and r[0].startswith("# ")]
        check(all(len(r) == 2 for r in comments), f"{gvt.name}: csv comment rows {comments}")
        texts = {r[0][2:]: r[1] for r in comments}
        for key, value in flat_transitions(doc).items():
            check(texts.get(key) is not None and (float(texts[key]) == value if not isinstance(value, str)
                                                  else texts[key] == csv_text(value)),
                  f"{gvt.name}: csv {key!r} {texts.get(key)!r} against json {value!r}")
        check(doc["transition"] == (None if not doc["transitions"] else {
            "tau_s": doc["transitions"][0]["tau_s"], "e_quarter_v": doc["transitions"][0]["e_quarter_v"],
            "i_sqrt_tau_a_s05": doc["transitions"][0]["i_sqrt_tau_a_s05"], "method": doc["transition"]["method"]}),
              f"{gvt.name}: transition against the first of transitions")
        check(("transition_reason" in doc) == (not doc["transitions"]), f"{gvt.name}: transition_reason")
        for key, value in doc.items():
            if isinstance(value, str):
                check(texts.get(key) == csv_text(value),
                      f"{gvt.name}: csv {key!r} {texts.get(key)!r} against json {value!r}")

        # The workbook: numbers as numbers, exactly the stored values.
        for locale in ("C.UTF-8", "de_DE.UTF-8"):
            book = pathlib.Path(scratch) / f"{gvt.stem}-{locale}.xlsx"
            convert(str(gvt), str(book), env=dict(__import__("os").environ, LC_ALL=locale))
            check_workbook(gvt.name + " " + locale, book, doc)

        # The data package.
        out = pathlib.Path(scratch) / gvt.stem
        convert("--to", "datapackage", str(gvt), str(out))
        package = json.loads((out / "datapackage.json").read_text(encoding="utf-8"))
        errors = [e.message for e in package_schema.iter_errors(package)]
        check(not errors, f"{gvt.name}: datapackage.json: {errors}")
        resource = package["resources"][0]
        fields = resource["schema"]["fields"]
        check([(f["name"], f["type"], f.get("unit")) for f in fields] ==
              [("time_s", "number", "s"), ("potential_V", "number", "V")], f"{gvt.name}: fields {fields}")
        check({k: v for k, v in doc.items() if k not in ("time_s", "potential_V", "transition")} == package["record"],
              f"{gvt.name}: the record as metadata")
        check(len(package.get("sources", [])) == 2, f"{gvt.name}: sources")
        with open(out / resource["path"], newline="", encoding="utf-8") as f:
            table = list(csv.reader(f))
        check(table[0] == [f["name"] for f in fields], f"{gvt.name}: header {table[0]}")
        check(all(number.match(v) for row in table[1:] for v in row), f"{gvt.name}: values that are no number")
        check([float(r[0]) for r in table[1:]] == doc["time_s"] and
              [float(r[1]) for r in table[1:]] == doc["potential_V"], f"{gvt.name}: package values against json")



def real48(x):
    """The six bytes of a 6-byte real that holds x exactly (docs/formats.md, section 1)."""
    if x == 0:
        return bytes(6)
    m, e = math.frexp(abs(x))  # abs(x) = m * 2**e, 0.5 <= m < 1
    fraction = int((m * 2 - 1) * 2**39)
    assert (1 + fraction / 2**39) * 2.0 ** (e - 1) == abs(x), x
    bits = fraction | ((1 << 39) if x < 0 else 0)
    return bytes([e - 1 + 129]) + bits.to_bytes(5, "little")


def trailer(text, above, below, steps):
    """The programme trailer after a data file's list (docs/formats.md, section 2)."""
    payload = len(text).to_bytes(2, "little") + text.encode("ascii")
    payload += bytes([(above is not None) | (below is not None) << 1])
    payload += real48(above or 0) + real48(below or 0) + len(steps).to_bytes(2, "little")
    kinds, ends = {"rest": 0, "step": 1, "ramp": 2}, {"duration": 1, "potential": 2, "time_axis": 4}
    for first, kind, current, final, periods, end in steps:
        payload += first.to_bytes(2, "little") + bytes([kinds[kind], ends[end]])
        payload += real48(current) + real48(final) + periods.to_bytes(2, "little")
    head = b"GVTPROG1" + len(payload).to_bytes(4, "little") + payload
    return head + zlib.crc32(head).to_bytes(4, "little")


# A run with a programme, its trailer written from the formats alone: the
# exports carry the programme, the steps and every point's current.
with tempfile.TemporaryDirectory() as scratch:
    listed = (fixtures / "reference.gvt").read_bytes()
    n = int.from_bytes(listed[2:4], "little") - 1
    half, amperes = n - 1, 2.0**-19  # the reversal at the last point: no point measured under it
    steps = [(0, "rest", 0.0, 0.0, 0, "duration"), (1, "ramp", 0.0, amperes, 2, "duration"),
             (3, "step", amperes, amperes, 0, "duration"), (half, "step", -amperes, -amperes, 0, "time_axis")]
    gvt = pathlib.Path(scratch) / "programme.gvt"
    gvt.write_bytes(listed[:761 + 14 * n] + trailer("rest 10 ms; ramp 0 A to 1.9 uA over 20 ms", None, -0.75, steps))
    doc = json.loads(convert("--to", "json", str(gvt), "-"))
    errors = [e.message for e in json_schema.iter_errors(doc)]
    check(not errors, f"programme.gvt: json: {errors}")
    check(doc["programme"] == "rest 10 ms; ramp 0 A to 1.9 uA over 20 ms" and doc["limit_above_V"] is None
          and doc["limit_below_V"] == -0.75, f"programme.gvt: programme and limits {doc.get('programme')}")
    check([(s["first_point"], s["kind"], s["current_A"], s["final_current_A"], s["ramp_periods"], s["end"])
           for s in doc["steps"]] == steps, f"programme.gvt: steps {doc['steps']}")
    check([s["time_s"] for s in doc["steps"]] == [doc["time_s"][s[0]] for s in steps], "programme.gvt: step times")
    # Point i was measured at the current of the last step that began before it;
    # the ramp in the middles of its two periods.
    expected = [0.0, 0.0, amperes / 4, amperes * 3 / 4] + [amperes] * (half - 3) + [-amperes] * (n - half - 1)
    check(doc["setpoint_A"] == expected, f"programme.gvt: setpoints {doc['setpoint_A'][:8]}")
    check(not json_schema.is_valid({k: v for k, v in doc.items() if k != "steps"}), "programme.gvt: steps with it")

    rows = list(csv.reader(io.StringIO(convert("--to", "csv", str(gvt), "-").decode("utf-8"), newline="")))
    header = rows.index(["time_s", "potential_V", "setpoint_A"])
    comments = {r[0][2:]: r[1:] for r in rows[:header] if r[0] != "# step"}
    check(comments["programme"] == [doc["programme"]] and comments["limit_below_V"] == ["-0.75"]
          and comments["limit_above_V"] == [""] and comments["steps"] == [str(len(steps))],
          f"programme.gvt: csv comments {comments}")
    check([r[1:] for r in rows[:header] if r[0] == "# step"] ==
          [[str(s["first_point"]), repr(s["time_s"]), s["kind"], repr(s["current_A"]), repr(s["final_current_A"]),
            str(s["ramp_periods"]), s["end"]] for s in doc["steps"]], "programme.gvt: csv steps")
    check([float(r[2]) for r in rows[header + 1:]] == expected, "programme.gvt: csv setpoints")

    book = pathlib.Path(scratch) / "programme.xlsx"
    convert(str(gvt), str(book))
    with zipfile.ZipFile(book) as z:
        names = [s.get("name") for s in ET.fromstring(z.read("xl/workbook.xml")).iter(SHEET + "sheet")]
        check(names == ["Data", "Record", "Steps"], f"programme.xlsx: sheets {names}")
        steps_xml = z.read("xl/worksheets/sheet3.xml").decode("utf-8")
        check(steps_xml.count("<row ") == len(steps) + 1, "programme.xlsx: a row a step")

    out = pathlib.Path(scratch) / "programme"
    convert("--to", "datapackage", str(gvt), str(out))
    package = json.loads((out / "datapackage.json").read_text(encoding="utf-8"))
    check(not [e.message for e in package_schema.iter_errors(package)], "programme: datapackage.json")
    check(package["record"]["steps"] == doc["steps"] and package["record"]["programme"] == doc["programme"],
          "programme: the steps in the package's record")
    check([f["name"] for f in package["resources"][0]["schema"]["fields"]] == ["time_s", "potential_V", "setpoint_A"],
          "programme: the package's fields")
    with open(out / "data.csv", newline="", encoding="utf-8") as f:
        table = list(csv.reader(f))
    check([float(r[2]) for r in table[1:]] == expected, "programme: the package's setpoints")

reference = json.loads(convert("--to", "json", str(fixtures / "reference.gvt"), "-"))
transition = {"tau_s": 58.1, "e_quarter_v": 0.2, "i_sqrt_tau_a_s05": 7.6e-6, "method": "tangents"}
one = {"step": 1, "start_s": 0, "tau_s": 58.1, "e_quarter_v": 0.2, "e_quarter_corrected_v": None,
       "i_sqrt_tau_a_s05": 7.6e-6, "residual_v": 1e-4, "tangent_tau_s": 57.0, "ohmic_drop_v": None}


def changed(doc, key, value):
    doc = copy.deepcopy(doc)
    if value is KeyError:
        del doc[key]
    else:
        doc[key] = value
    return doc


json_cases = [  # (document, accepted)
    (changed(reference, "transition", None), True),
    (changed(reference, "transition", transition), True),
    (changed(reference, "transition", {k: v for k, v in transition.items() if k != "tau_s"}), False),
    (changed(reference, "transition", dict(transition, tau_s="58 s")), False),
    (changed(reference, "transitions", [one, dict(one, step=1, start_s=58.1)]), True),
    (changed(reference, "transitions", [{k: v for k, v in one.items() if k != "tau_s"}]), False),
    (changed(reference, "transitions", [dict(one, step=0)]), False),
    (changed(reference, "transitions", [dict(one, extra=1)]), False),
    (changed(reference, "transition_reason", "too few points"), True),
    (changed(reference, "transition_reason", 3), False),
    (changed(reference, "points", KeyError), False),
    (changed(reference, "points", "5"), False),
    (changed(reference, "period_s", "0.5"), False),
    (changed(reference, "time_s", ["0.5"]), False),
    (changed(reference, "name", 7), False),
    (changed(reference, "extra", 1), False),
]
for i, (doc, accepted) in enumerate(json_cases):
    check(json_schema.is_valid(doc) == accepted, f"json case {i}: accepted should be {accepted}")

package = {"profile": "tabular-data-package", "name": "run",
           "resources": [{"name": "data", "path": "data.csv", "profile": "tabular-data-resource",
                          "schema": {"fields": [{"name": "time_s", "type": "number"}]}}]}


def resource_changed(key, value):
    p = copy.deepcopy(package)
    if value is KeyError:
        del p["resources"][0][key]
    else:
        p["resources"][0][key] = value
    return p


package_cases = [
    (package, True),
    (changed(package, "name", "Run 1"), False),
    (changed(package, "resources", []), False),
    (changed(package, "sources", [{"path": "x"}]), False),
    (resource_changed("schema", KeyError), False),
    (resource_changed("path", "/etc/data.csv"), False),
    (resource_changed("path", "../data.csv"), False),
    (resource_changed("schema", {"fields": [{"name": "t", "type": "float"}]}), False),
    (resource_changed("schema", {"fields": [{"type": "number"}]}), False),
]
for i, (p, accepted) in enumerate(package_cases):
    check(package_schema.is_valid(p) == accepted, f"package case {i}: accepted should be {accepted}")

for f in failures:
    print("FAIL:", f)
print(f"{len(inputs)} data files; {len(failures)} failures")
sys.exit(1 if failures else 0)
