#!/usr/bin/python3
"""The shipped sample table is what its script makes from its word list."""

import os
import subprocess
import sys
import tempfile
import unittest

import dbf

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
RESOURCES = os.path.join(SOURCE, 'resources')
SHIPPED = os.path.join(RESOURCES, 'sample.dbf')
SCRIPT = os.path.join(RESOURCES, 'make_sample_table.py')


def contents(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    try:
        return table.structure(), table.codepage.name, [tuple(record) for record in table]
    finally:
        table.close()


class SampleTable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shipped = contents(SHIPPED)

    def test_script_reproduces_the_shipped_table(self):
        with tempfile.TemporaryDirectory() as folder:
            made = os.path.join(folder, 'sample.dbf')
            subprocess.run([sys.executable, SCRIPT, made], check=True, stdout=subprocess.DEVNULL)
            self.assertEqual(contents(made), self.shipped)
            self.assertFalse(os.path.exists(made + '.partial.dbf'))

    def test_layout_is_the_programs(self):
        structure, codepage, _ = self.shipped
        names = [field.split()[0].upper() for field in structure]
        self.assertEqual(names, ['WORD', 'PART', 'TRANSCRIPT', 'TRANS1', 'TRANS2', 'TRANS3',
                                 'LASTCHANGE', 'COUNT'])
        self.assertEqual(structure[-2:], ['lastchange D', 'count N(2,0)'])
        widths = {field.split()[1] for field in structure[3:6]}
        self.assertEqual(len(widths), 1, 'translation fields must share one width')
        self.assertIn('1251', codepage)

    def test_every_word_is_new_and_has_one_to_three_translations(self):
        _, _, records = self.shipped
        self.assertGreaterEqual(len(records), 300)
        seen = set()
        for word, part, transcript, *rest in records:
            translations, lastchange, count = rest[:3], rest[3], rest[4]
            key = (word.strip(), part.strip())
            self.assertNotIn(key, seen, 'a word is listed twice')
            seen.add(key)
            self.assertTrue(word.strip() and part.strip(), key)
            self.assertRegex(transcript.strip(), r"^\[[a-z@:' ]+\]$", key)
            filled = [t.strip() for t in translations if t.strip()]
            self.assertTrue(1 <= len(filled) <= 3, key)
            self.assertEqual(filled, [t.strip() for t in translations[:len(filled)]],
                             'translations fill the first fields')
            self.assertEqual(len(set(filled)), len(filled), key)
            self.assertIsNone(lastchange)
            self.assertIsNone(count)


if __name__ == '__main__':
    unittest.main()
