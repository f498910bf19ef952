#!/usr/bin/python3
"""Random word tables, written by python3-dbf in Windows-1251, Windows-1252
and UTF-8, go out through `verbilo-db export` (CSV and KVTML, with
--deleted) and back in through `verbilo-db import` with no options; what
the program reads from the table that comes back must be what it read from
the original: every text, COUNT, LASTCHANGE and deletion mark.

Usage: roundtrip_property_test.py BUILD_DIR [SEED] [TABLES_PER_CODE_PAGE]
"""

import datetime
import os
import random
import subprocess
import sys
import tempfile

import dbf

BUILD = sys.argv[1]
SEED = int(sys.argv[2]) if len(sys.argv) > 2 else 2512
TABLES = int(sys.argv[3]) if len(sys.argv) > 3 else 4
TOOL = os.path.join(BUILD, 'verbilo-db')

# Characters of every kind a field can hold; NUL ends a text for the
# program, so no field holds one inside.
CONTROLS = [chr(c) for c in range(1, 32)] + ['\x7f']
UNICODE_EXTRAS = ['\ufeff', '\u2028', '\u00a0', '\u2409', '\u241b', '\u2420', '\ufffe', '\uffff', '\u0301',
                  'ə', 'ʃ', 'ж', 'é', '中', '😀', '\u200b', '\u3000', '=', '+', '-', '@', "'", '"', ',', ';',
                  '%', '&', '<', '>', ']]>', '\r\n']


def alphabet(codepage):
    if codepage == 'utf8':
        return [chr(c) for c in range(32, 127)] + CONTROLS + UNICODE_EXTRAS
    chars = []
    for b in range(1, 256):
        try:
            chars.append(bytes([b]).decode(codepage))
        except UnicodeDecodeError:
            pass  # a byte the code page leaves undefined is no character
    return chars


def random_text(rng, chars, width, codepage):
    kind = rng.random()
    if kind < 0.2:
        return ''
    if kind < 0.3:
        return ' ' * rng.randint(1, 3) + rng.choice(chars)
    if kind < 0.4:
        # Texts a spreadsheet would take for formulas.
        text = rng.choice(['=HYPERLINK("http://x","y")', "+cmd|' /C calc'!A0", '-ing', '@SUM(A1)', "'=1",
                           "''-2", '\tx', '\rx'])
    else:
        text = ''.join(rng.choice(chars) for _ in range(rng.randint(1, width)))
    while len(text.encode('utf-8' if codepage == 'utf8' else codepage)) > width:
        text = text[:-1]
    return text.rstrip(' ')


def random_date(rng):
    kind = rng.random()
    if kind < 0.3:
        return None
    return datetime.date(2000, 1, 1) + datetime.timedelta(days=rng.randint(0, 20000))


def random_count(rng):
    kind = rng.random()
    if kind < 0.25:
        return None
    if kind < 0.35:
        return rng.randint(-9, -1)
    return rng.randint(0, 99)


def make_table(path, codepage, rng):
    optional = [name for name in ('PART', 'TRANSCRIPT', 'THIRDLANG') if rng.random() < 0.5]
    translations = rng.randint(1, 3)
    width = rng.choice([6, 12, 30])
    fields = ['WORD C(%d)' % width] + ['%s C(%d)' % (n, width) for n in optional]
    fields += ['TRANS%d C(%d)' % (k + 1, width) for k in range(translations)]
    fields += ['LASTCHANGE D', 'COUNT N(2,0)']
    table = dbf.Table(path, '; '.join(fields), dbf_type='db3', codepage=codepage)
    table.open(dbf.READ_WRITE)
    chars = alphabet(codepage)
    entries = rng.randint(1, 40)
    for _ in range(entries):
        texts = [random_text(rng, chars, width, codepage) for _ in range(1 + len(optional) + translations)]
        table.append(tuple(texts) + (random_date(rng), random_count(rng)))
        if rng.random() < 0.2:
            with table[-1] as record:
                dbf.delete(record)
    table.close()
    if codepage == 'utf8':
        # No language byte names UTF-8: the .cpg file beside the table does.
        with open(os.path.splitext(path)[0] + '.cpg', 'w') as cpg:
            cpg.write('UTF-8\n')
    return entries


def parse_table(path, codec):
    """What the program reads from each record."""
    data = open(path, 'rb').read()
    count = int.from_bytes(data[4:8], 'little')
    header = int.from_bytes(data[8:10], 'little')
    length = int.from_bytes(data[10:12], 'little')
    widths, names = [], []
    at = 32
    while data[at] != 0x0D:
        names.append(data[at:at + 11].split(b'\0')[0].decode('ascii'))
        widths.append(data[at + 16])
        at += 32
    records = []
    for r in range(count):
        record = data[header + r * length: header + (r + 1) * length]
        values, at = [], 1
        for width in widths[:-2]:
            raw = record[at:at + width].split(b'\0')[0].rstrip(b' ')
            values.append(raw.decode(codec))
            at += width
        date = record[at:at + 8].decode('ascii')
        try:
            day = datetime.date(int(date[:4]), int(date[4:6]), int(date[6:8])).toordinal()
        except ValueError:
            day = 0
        count_text = record[at + 8:at + 10].decode('ascii').strip()
        try:
            counted = int(count_text) if count_text else 0
        except ValueError:
            counted = 0
        optional = [n for n in names if n in ('PART', 'TRANSCRIPT', 'THIRDLANG')]
        records.append((record[0:1] != b' ', tuple(values), day, counted, tuple(optional)))
    return records


def codec_of(table):
    cpg = os.path.splitext(table)[0] + '.cpg'
    name = open(cpg).read().strip() if os.path.exists(cpg) else ''
    return 'utf-8' if name == 'UTF-8' else name.lower()


def run(*arguments):
    result = subprocess.run([TOOL] + list(arguments), capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit('verbilo-db %s failed:\n%s%s' % (' '.join(arguments), result.stdout, result.stderr))


def main():
    rng = random.Random(SEED)
    tables = entries = differences = 0
    with tempfile.TemporaryDirectory() as folder:
        for codepage, codec in (('cp1251', 'cp1251'), ('cp1252', 'cp1252'), ('utf8', 'utf-8')):
            for n in range(TABLES):
                stem = os.path.join(folder, '%s-%d' % (codepage, n))
                entries += make_table(stem + '.dbf', codepage, rng)
                tables += 1
                original = parse_table(stem + '.dbf', codec)
                for kind in ('csv', 'kvtml'):
                    out = '%s.%s' % (stem, kind)
                    back = '%s-%s-back.dbf' % (stem, kind)
                    run('export', stem + '.dbf', out, '--deleted')
                    run('import', out, back)
                    again = parse_table(back, codec_of(back))
                    if again != original:
                        differences += 1
                        for a, b in zip(original, again):
                            if a != b:
                                print('%s via %s:\n  was  %r\n  back %r' % (codepage, kind, a, b))
                                break
                        if len(original) != len(again):
                            print('%s via %s: %d records, %d back' % (codepage, kind, len(original), len(again)))
    print('%d tables, %d entries, each out as CSV and KVTML and back: %d differences' %
          (tables, entries, differences))
    return 1 if differences else 0


if __name__ == '__main__':
    sys.exit(main())
