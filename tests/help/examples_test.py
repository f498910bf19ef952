#!/usr/bin/env python3
"""The command examples of the help and of the manual pages are the
programs' own output.

Every <pre data-run="COMMAND"> of a help page, and every example block of a
manual page whose first line is "$ COMMAND", is run in a folder that holds a
fresh copy of the sample table as english.dbf and settings verbilo.ini with
the example schedule; what it prints must be the text of the example after
its first line (the command as typed). A line "  ..." stands for any lines,
and a date such as 2026-12-22 for any date: those change with the day. The
manual pages are read as the build made them, their version filled in.

    examples_test.py SOURCE_DIR BINARY_DIR
"""
import html
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

SETTINGS = """[Database]
File Name=english.dbf
Maximum Count=6

[Ages]
Ages=5
Age0=1:1
Age1=2:3
Age2=3:7
Age3=4:14
Age4=5:30
"""


# The examples show the English texts, whatever the developer's locale.
ENGLISH = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANGUAGE")}
ENGLISH["LANG"] = "C.UTF-8"

DATE = re.compile(r"\d{4}-\d{2}-\d{2}")


def same(printed, shown):
    """Whether the printed text is the shown one, with its elisions and dates."""
    pattern = ""
    for line in shown.split("\n"):
        if line.strip() == "...":
            pattern += r"(?:.*\n)*?"
            continue
        pattern += r"\d{4}-\d{2}-\d{2}".join(re.escape(part) for part in DATE.split(line)) + "\n"
    return re.fullmatch(pattern, printed + "\n") is not None


def main():
    source, binary = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    examples = []
    # The help in every language: the Russian pages show the same examples.
    for page in sorted((source / "resources/help").rglob("*.html")):
        for command, text in re.findall(r'<pre data-run="([^"]*)">(.*?)</pre>', page.read_text(), re.S):
            examples.append((str(page.relative_to(source / "resources/help")), html.unescape(command),
                             html.unescape(text)))
    if not examples:
        print("FAILED: no runnable example in the help")
        return 1
    manual = []
    for page in sorted((binary / "docs/man").glob("*.scd")):
        # scdoc's literal blocks, between lines of three backticks.
        for block in re.findall(r"^```\n(.*?)^```$", page.read_text(), re.S | re.M):
            if block.startswith("$ "):
                manual.append((page.name, block.partition("\n")[0][2:], block))
    if not manual:
        print("FAILED: no runnable example in the manual pages")
        return 1
    examples += manual
    failures = 0
    for page, command, text in examples:
        typed, _, shown = text.partition("\n")
        if typed != "$ " + command:
            print(f"FAILED: {page}: the example's first line is not '$ {command}'")
            failures += 1
            continue
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(source / "resources/sample.dbf", pathlib.Path(folder) / "english.dbf")
            (pathlib.Path(folder) / "verbilo.ini").write_text(SETTINGS)
            words = shlex.split(command)
            words[0] = str(binary / words[0])
            run = subprocess.run(words, cwd=folder, capture_output=True, text=True, env=ENGLISH)
        if not same(run.stdout.rstrip("\n"), shown.rstrip("\n")):
            print(f"FAILED: {page}: {command} prints\n{run.stdout}\nwhere the help shows\n{shown}")
            failures += 1
    print(f"{len(examples) - failures} of {len(examples)} examples hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
