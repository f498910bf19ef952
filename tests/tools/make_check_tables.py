#!/usr/bin/python3
"""Word tables for the verbilo-db check tests, made by a real dBASE tool.

    make_check_tables.py FOLDER

summary.dbf holds one record of each kind the summary counts; the others
are well-formed dBASE tables that break one of the program's rules.
"""

import datetime
import os
import sys

import dbf

folder = sys.argv[1]
today = datetime.date.today()


def table(name, fields, records=()):
    t = dbf.Table(os.path.join(folder, name), fields, dbf_type='db3', codepage='cp1251')
    t.open(dbf.READ_WRITE)
    for record in records:
        t.append(record)
    t.close()
    return t


GOOD = 'WORD C(10); PART C(8); TRANS1 C(12); TRANS2 C(12); LASTCHANGE D; COUNT N(2,0)'
summary = table('summary.dbf', GOOD, [
    ('house', 'noun', 'дом', 'здание', None, None),                                  # new
    ('go', 'verb', 'идти', 'ехать', None, None),                                     # new
    ('big', 'adj', 'большой', '', today, 3),                                         # resting
    ('dog', 'noun', 'собака', 'пес', today - datetime.timedelta(days=10), 3),         # due
    ('cat', 'noun', 'кошка', 'кот', today - datetime.timedelta(days=40), 6),          # learned
    ('old', 'adj', 'старый', '', today - datetime.timedelta(days=1), 1),             # resting
    ('gone', 'verb', 'уйти', '', None, None),                                        # deleted
])
summary.open(dbf.READ_WRITE)
dbf.delete(summary[6])
summary.close()

table('lengths.dbf', 'WORD C(10); TRANS1 C(12); TRANS2 C(14); LASTCHANGE D; COUNT N(2,0)',
      [('house', 'дом', 'здание', None, None)])
table('nolastchange.dbf', 'WORD C(10); TRANS1 C(12); CHANGED D; COUNT N(2,0)',
      [('house', 'дом', None, None)])
table('nocount.dbf', 'WORD C(10); TRANS1 C(12); LASTCHANGE D; TIMES N(2,0)',
      [('house', 'дом', None, None)])
table('empty.dbf', GOOD)
table('countwidth.dbf', 'WORD C(10); TRANS1 C(12); LASTCHANGE D; COUNT N(3,0)',
      [('house', 'дом', None, None)])
table('lastchangewidth.dbf', 'WORD C(10); TRANS1 C(12); LASTCHANGE C(10); COUNT N(2,0)',
      [('house', 'дом', '', None)])
