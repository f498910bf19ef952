#!/usr/bin/python3
"""An independent reading of a KVTML 2 file with Python's xml.etree.

    read_kvtml.py FILE WORD_ID TRANSLATION_ID

Prints what a word table made from FILE must hold, one "RECORD" line per
entry in the form of the tests' dBASE read-back: word, PART and TRANSCRIPT
(when any entry has them), the translation, LASTCHANGE and COUNT.
"""

import sys
import xml.etree.ElementTree as ET

path, word_id, translation_id = sys.argv[1:4]
root = ET.parse(path).getroot()


def text(element, name):
    child = element.find(name) if element is not None else None
    if child is None or child.text is None:
        return ''
    return ' '.join(child.text.replace('\t', ' ').replace('\r', ' ').split('\n')).strip()


def translation(entry, language):
    for t in entry.findall('translation'):
        if t.get('id') == language:
            return t
    return None


# Word types: container names from the outside in, joined by "/".
types = {}


def walk(container, outer):
    name = text(container, 'name')
    kind = '/'.join(n for n in (outer, name) if n)
    for child in container:
        if child.tag == 'container':
            walk(child, kind)
        elif child.tag == 'entry':
            for t in child.findall('translation'):
                types[(child.get('id'), t.get('id'))] = kind


for container in root.findall('wordtypes/container'):
    walk(container, '')

rows = []
for entry in root.findall('entries/entry'):
    if text(entry, 'deactivated') == 'true':
        continue
    word, answer = translation(entry, word_id), translation(entry, translation_id)
    if not text(word, 'text') or not text(answer, 'text'):
        continue
    eid = entry.get('id')
    part = types.get((eid, word_id)) or types.get((eid, translation_id), '')
    lastchange, count = '<none>', '<none>'
    # The grade asked from the word's language; else one that names no
    # language, as Parley writes them.
    grades = [g for g in answer.findall('grade') if g.get('fromid') == word_id]
    grades = grades or [g for g in answer.findall('grade') if g.get('fromid') is None][:1]
    for grade in grades:
        value = int(text(grade, 'currentgrade') or 0)
        if value >= 7 and int(text(grade, 'errorcount') or 0) == 0:
            value = max(value, int(text(grade, 'count') or 0))
        count = str(min(value, 99))
        if text(grade, 'date'):
            lastchange = text(grade, 'date')[:10]
    rows.append((text(word, 'text'), part, text(word, 'pronunciation'), text(answer, 'text'), lastchange, count))

has_part = any(r[1] for r in rows)
has_transcript = any(r[2] for r in rows)
for w, part, transcript, answer, lastchange, count in rows:
    values = [w] + ([part] if has_part else []) + ([transcript] if has_transcript else []) + [answer, lastchange,
                                                                                              count]
    print('RECORD ' + '\t'.join(values))
