#!/usr/bin/env python3
"""Installs the build into a temporary prefix and checks every installed
file as a new user meets it: the programs answer their command lines
without a display, the desktop entry validates and opens data files, the
desktop knows a data file by its first bytes, the manual pages format
without a warning and name every option the programs take.

usage: check_install.py BUILD_DIR FIXTURES_DIR
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

build, fixtures = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
source = pathlib.Path(__file__).resolve().parents[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(args, env=None, **kw):
    return subprocess.run(args, capture_output=True, text=True, env=env, timeout=60, **kw)


def without_display(**extra):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(extra)
    return env


def check_program(prefix):
    exe = str(prefix / "bin/galvotrace")
    for args, code, out, err_lines in [
        (["--version"], 0, "galvotrace (Galvotrace) ", 0),
        (["--help"], 0, "Usage: galvotrace", 0),
        (["--frobnicate"], 2, "", 2),
        (["a.gvt", "b.gvt"], 2, "", 2),
    ]:
        r = run([exe, *args], env=without_display())
        check(r.returncode == code, f"galvotrace {args}: exit {r.returncode}, not {code}: {r.stderr}")
        check(r.stdout.startswith(out), f"galvotrace {args}: output {r.stdout[:80]!r}")
        check(len(r.stderr.splitlines()) == err_lines, f"galvotrace {args}: error lines {r.stderr!r}")
    # Without a display, or with one that does not answer: one line, status 1.
    for env in (without_display(), without_display(DISPLAY=":1999")):
        r = run([exe], env=env)
        lines = r.stderr.splitlines()
        check(r.returncode == 1 and len(lines) == 1 and lines[0].startswith("galvotrace: cannot open the window"),
              f"galvotrace without display {env.get('DISPLAY')}: exit {r.returncode}, {r.stderr!r}")
    r = run([str(prefix / "bin/galvotrace-convert"), "--version"])
    check(r.returncode == 0 and r.stdout.startswith("galvotrace-convert (Galvotrace) "), f"converter --version: {r}")
    return run([exe, "--help"]).stdout


def check_desktop_entry(prefix, mime_type):
    entry = prefix / "share/applications/galvotrace.desktop"
    if shutil.which("desktop-file-validate"):
        r = run(["desktop-file-validate", str(entry)])
        errors = [l for l in r.stdout.splitlines() if "error:" in l]
        check(r.returncode == 0 and not errors, f"desktop-file-validate: {r.stdout}{r.stderr}")
    keys = dict(l.split("=", 1) for l in entry.read_text().splitlines() if "=" in l)
    check(keys.get("Exec") == "galvotrace --data-home %f", f"Exec={keys.get('Exec')}")
    check(mime_type in keys.get("MimeType", "").split(";"), f"MimeType={keys.get('MimeType')}")
    check((prefix / "share/icons/hicolor/scalable/apps" / (keys.get("Icon", "") + ".svg")).is_file(), "the icon")


def check_mime(prefix):
    package = prefix / "share/mime/packages/galvotrace.xml"
    ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
    element = ET.parse(package).getroot().find("m:mime-type", ns)
    mime_type = element.get("type")
    # A data file shows an icon of its own, installed where the desktop looks for it.
    icon = element.find("m:icon", ns)
    check(icon is not None, "the MIME type names no icon of its own")
    if icon is not None:
        svg = prefix / "share/icons/hicolor/scalable/mimetypes" / (icon.get("name", "") + ".svg")
        check(svg.is_file(), f"the data files' icon {svg}")
        if svg.is_file():
            ET.parse(svg)
    with tempfile.TemporaryDirectory() as home:
        data = pathlib.Path(home) / "share"
        shutil.copytree(prefix / "share/mime", data / "mime")
        r = run(["update-mime-database", str(data / "mime")])
        check(r.returncode == 0 and "error" not in r.stderr.lower(), f"update-mime-database: {r.stderr}")
        # By the first bytes: data files under names that say nothing.
        probes = {}
        for gvt in fixtures.glob("*.gvt"):
            probes[shutil.copy(gvt, pathlib.Path(home) / (gvt.stem + ".dat"))] = mime_type
        probes[shutil.copy(gvt, pathlib.Path(home) / "named.gvt")] = mime_type
        other = pathlib.Path(home) / "other.dat"
        other.write_bytes(bytes([0x32, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0x41, 0x42]) + b"\0" * 64)
        probes[str(other)] = "application/octet-stream"
        env = dict(os.environ, XDG_DATA_HOME=str(data), XDG_DATA_DIRS="/usr/share")
        for path, expected in probes.items():
            r = run(["gio", "info", "-a", "standard::content-type", path], env=env)
            check(f"standard::content-type: {expected}" in r.stdout, f"{pathlib.Path(path).name}: {r.stdout}{r.stderr}")
    return mime_type


def check_man_page(page, must_name):
    r = run(["man", "--warnings", "-l", str(page)], env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING=""))
    check(r.returncode == 0 and not r.stderr.strip(), f"man -l {page.name}: exit {r.returncode}: {r.stderr}")
    text = r.stdout.replace("\u2010", "-").replace("\u2212", "-")
    check(text.splitlines()[0].startswith(page.stem.upper() + "(1)") if text else False, f"{page.name}: title line")
    for word in must_name:
        check(word in text, f"{page.name} does not name {word!r}")


with tempfile.TemporaryDirectory() as tmp:
    prefix = pathlib.Path(tmp) / "prefix"
    r = run(["cmake", "--install", str(build), "--prefix", str(prefix)])
    check(r.returncode == 0, f"cmake --install: {r.stdout}{r.stderr}")
    installed = {str(p.relative_to(prefix)) for p in prefix.rglob("*") if p.is_file()}
    same_as_source = {
        "share/galvotrace/galvtrac.html": "docs/galvtrac.html",
        "share/galvotrace/vorncal.html": "docs/vorncal.html",
        "share/doc/galvotrace/formats.md": "docs/formats.md",
        "share/doc/galvotrace/converter.schema.json": "docs/converter.schema.json",
        "share/applications/galvotrace.desktop": "docs/galvotrace.desktop",
        "share/icons/hicolor/scalable/apps/galvotrace.svg": "docs/galvotrace.svg",
        "share/icons/hicolor/scalable/mimetypes/application-x-galvotrace-data.svg":
            "docs/application-x-galvotrace-data.svg",
        "share/mime/packages/galvotrace.xml": "docs/galvotrace-mime.xml",
        "share/man/man1/galvotrace.1": "docs/galvotrace.1",
        "share/man/man1/galvotrace-convert.1": "docs/galvotrace-convert.1",
    }
    programs = {"bin/galvotrace", "bin/galvotrace-convert"}
    check(installed == set(same_as_source) | programs,
          f"installed files: missing {sorted((set(same_as_source) | programs) - installed)}, "
          f"not checked here {sorted(installed - set(same_as_source) - programs)}")
    for rel, src in same_as_source.items():
        check((prefix / rel).is_file() and (prefix / rel).read_bytes() == (source / src).read_bytes(), f"{rel} as {src}")
    for rel in programs:
        check(os.access(prefix / rel, os.X_OK), f"{rel} is executable")
    if not failures:
        help_text = check_program(prefix)
        mime_type = check_mime(prefix)
        check_desktop_entry(prefix, mime_type)
        options = [w.rstrip(",") for w in help_text.split() if w.startswith("--") and len(w) > 2]
        check(set(options) >= {"--data-home", "--instrument", "--help", "--version"}, f"help options {options}")
        check_man_page(prefix / "share/man/man1/galvotrace.1", set(options) | {"FILE", "EXIT STATUS", "galvtrac.ini",
                       "galvotrace/galvotrace.conf", "galvotrace/simulator.conf", "$XDG_STATE_HOME/galvotrace/"})
        convert_help = run([str(prefix / "bin/galvotrace-convert"), "--help"]).stdout
        convert_options = {w.rstrip(",") for w in convert_help.split() if w.startswith("--") and len(w) > 2 and w[2].isalpha()}
        check_man_page(prefix / "share/man/man1/galvotrace-convert.1",
                       {o.split("=")[0] for o in convert_options} | {"txt", "csv", "json", "xlsx", "datapackage", "pdf", "EXIT STATUS"})
        ET.parse(prefix / "share/icons/hicolor/scalable/apps/galvotrace.svg")

for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
