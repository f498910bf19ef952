#!/usr/bin/python3
"""Texts that a spreadsheet would compute, exported by `verbilo-db export`
to CSV: Python's csv module reads every cell as the spreadsheet sees it,
and none may start a formula; `verbilo-db import` gives the texts back
exactly.

Usage: formula_cells_test.py BUILD_DIR"""

import csv
import os
import subprocess
import sys
import tempfile

import dbf

TOOL = os.path.join(sys.argv[1], 'verbilo-db')
TEXTS = ['=HYPERLINK("http://evil.example/","click")', "+cmd|' /C calc'!A0", '-ing', '@SUM(A1:A9)',
         '\tstarts with a tab', '\rstarts with a return', "'=1+1", "''-2", "'plain", 'a=b', 'semi;colon',
         'tab\tinside', '"quoted"', 'comma, inside', '- dash and blank', '+7 495', '=']


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, 't.dbf')
        t = dbf.Table(table, 'WORD C(50); TRANS1 C(50); LASTCHANGE D; COUNT N(2,0)', dbf_type='db3',
                      codepage='cp1252')
        t.open(dbf.READ_WRITE)
        for i, text in enumerate(TEXTS):
            t.append((text, 'x%d' % i, None, -3 if i == 0 else None))
        t.close()
        out = os.path.join(folder, 't.csv')
        subprocess.run([TOOL, 'export', table, out], check=True, capture_output=True)
        with open(out, newline='', encoding='utf-8') as f:
            rows = list(csv.reader(f))
        for row in rows[1:]:
            for cell in row:
                if cell[:1] in ('=', '+', '-', '@', '\t', '\r'):
                    print('a spreadsheet computes the cell %r' % cell)
                    failures += 1
        back = os.path.join(folder, 'back.dbf')
        subprocess.run([TOOL, 'import', out, back], check=True, capture_output=True)
        # python3-dbf reads texts with their blanks stripped: the records
        # are compared as bytes, the deletion mark and every field.
        def records(path):
            data = open(path, 'rb').read()
            count = int.from_bytes(data[4:8], 'little')
            header = int.from_bytes(data[8:10], 'little')
            length = int.from_bytes(data[10:12], 'little')
            word = data[32 + 16]
            return [(data[at:at + 1], data[at + 1:at + 1 + word].rstrip(b' '), data[at + length - 2:at + length])
                    for at in (header + r * length for r in range(count))]
        if records(back) != records(table):
            print('imported back:\n  %r\nwas\n  %r' % (records(back), records(table)))
            failures += 1
        print('%d cells that start a formula written as text, imported back: %s' %
              (len(TEXTS), 'same' if not failures else '%d failures' % failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
