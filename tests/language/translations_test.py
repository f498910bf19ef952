#!/usr/bin/env python3
"""Every interface text of the sources is translated in each shipped
translation file (translations/*.ts).

    translations_test.py SOURCE_DIR LUPDATE

A copy of each file is brought up to the sources with the same command the
build's update_translations runs; the copy must come out as the shipped file
is (no text added, none dropped), and every message must carry a finished
translation that keeps the original's placeholders (%1...), its keyboard
mnemonic (&) and its line count.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

source_dir = pathlib.Path(sys.argv[1])
lupdate = sys.argv[2]
failures = []


def text_of(element):
    """The text of a source or translation, <byte value="xd"/> as \\r."""
    parts = [element.text or ""]
    for child in element:
        parts.append("\r" if child.tag == "byte" and child.get("value") == "xd" else "")
        parts.append(child.tail or "")
    return "".join(parts)


def mnemonics(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def check_messages(ts):
    root = ET.parse(ts).getroot()
    count = 0
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            count += 1
            source = text_of(message.find("source"))
            translation = message.find("translation")
            where = f"{ts.name}: {name}: {source!r}"
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                failures.append(f"{where}: not translated")
                continue
            shown = text_of(translation)
            if not shown.strip():
                failures.append(f"{where}: empty translation")
                continue
            if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", shown)):
                failures.append(f"{where}: placeholders differ in {shown!r}")
            if mnemonics(source) != mnemonics(shown):
                failures.append(f"{where}: mnemonic (&) differs in {shown!r}")
            if source.replace("\r", "").count("\n") != shown.count("\n"):
                failures.append(f"{where}: line count differs in {shown!r}")
            if source.startswith(" ") != shown.startswith(" ") or source.endswith(" ") != shown.endswith(" "):
                failures.append(f"{where}: spaces at the ends differ in {shown!r}")
    return count


shipped = sorted((source_dir / "translations").glob("*.ts"))
if not shipped:
    failures.append("no translation file in translations/")
with tempfile.TemporaryDirectory() as work:
    for ts in shipped:
        copy = pathlib.Path(work) / ts.name
        shutil.copyfile(ts, copy)
        subprocess.run([str(source_dir / "translations" / "update-ts.sh"), lupdate, str(copy)], check=True)
        if copy.read_bytes() != ts.read_bytes():
            failures.append(f"{ts.name} is not up to date with the sources: run `make translations` and "
                            "translate what it marks unfinished")
            check_messages(copy)
        count = check_messages(ts)
        print(f"{ts.name}: {count} messages")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
