#!/usr/bin/python3
"""Makes the sample word table from the word list beside this script.

    /usr/bin/python3 resources/make_sample_table.py [OUTPUT.dbf]

The word list (sample-words.csv, UTF-8) has the columns WORD, PART,
TRANSCRIPT, TRANS1, TRANS2, TRANS3. The table is a dBASE III file in
Windows-1251 whose fields are as wide as their longest value; the three
translation fields share one width, as the program requires. LASTCHANGE and
COUNT are left blank: every word is new.
"""

import csv
import os
import sys

import dbf

HERE = os.path.dirname(os.path.abspath(__file__))
WORDS = os.path.join(HERE, 'sample-words.csv')
DEFAULT_OUTPUT = os.path.join(HERE, 'sample.dbf')
CODEPAGE = 'cp1251'
TEXT_COLUMNS = ('WORD', 'PART', 'TRANSCRIPT')
TRANSLATIONS = ('TRANS1', 'TRANS2', 'TRANS3')


def read_words(path=WORDS):
    """The rows of the word list, each a dict of its six columns."""
    with open(path, encoding='utf-8', newline='') as source:
        reader = csv.DictReader(source)
        expected = list(TEXT_COLUMNS + TRANSLATIONS)
        if reader.fieldnames != expected:
            raise SystemExit(f'{path}: the header must be {",".join(expected)}')
        rows = []
        for line, row in enumerate(reader, start=2):
            for column, value in row.items():
                if value is None:
                    raise SystemExit(f'{path}:{line}: too few columns')
                try:
                    value.encode(CODEPAGE)
                except UnicodeEncodeError:
                    raise SystemExit(f'{path}:{line}: {column} "{value}" is not in Windows-1251')
            if not row['WORD'] or not row['TRANS1']:
                raise SystemExit(f'{path}:{line}: every word needs itself and a first translation')
            rows.append(row)
        return rows


def field_list(rows):
    """The dBASE field list, each text field as wide as its longest value."""
    def width(columns):
        return max(1, max(len(row[c]) for row in rows for c in columns))
    fields = [f'{c} C({width([c])})' for c in TEXT_COLUMNS]
    translation_width = width(TRANSLATIONS)
    fields += [f'{c} C({translation_width})' for c in TRANSLATIONS]
    fields += ['LASTCHANGE D', 'COUNT N(2,0)']
    return '; '.join(fields)


def make_table(output, rows):
    table = dbf.Table(output, field_list(rows), dbf_type='db3', codepage=CODEPAGE)
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(tuple(row[c] for c in TEXT_COLUMNS + TRANSLATIONS) + (None, None))
    table.close()


def main(argv):
    output = argv[1] if len(argv) > 1 else DEFAULT_OUTPUT
    rows = read_words()
    # Build beside the target and rename, so that a failure never leaves half a table.
    partial = output + '.partial.dbf'
    make_table(partial, rows)
    os.replace(partial, output)
    print(f'{output}: {len(rows)} words')


if __name__ == '__main__':
    main(sys.argv)
