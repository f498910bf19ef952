#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/verbilo-db/kvtmldocument.h"
#include "tools/verbilo-db/wordlist.h"

// Which languages of a KVTML file become which fields; empty ids take the
// defaults: for a file that verbilo-db export wrote, the table's own
// layout; else the first language is the word and the second the
// translation.
struct TKvtmlChoice {
    std::string Word;
    std::vector<std::string> Translations;  // TRANS1, TRANS2, ... in this order
    std::string Third;                      // THIRDLANG when given
    bool Given() const { return !Word.empty() || !Translations.empty() || !Third.empty(); }
};

// The words of a KVTML file, read as it streams: the word's text, its word
// type as PART and its pronunciation as TRANSCRIPT (fields only present
// when some entry has one), the translations, and the grade and date of the
// direction word → translation as COUNT and LASTCHANGE. Entries without the
// word or without any translation, and deactivated ones, are left out and
// counted in the notes. A file that verbilo-db export wrote comes back as
// the table it was: every entry (deactivated ones as deleted records), its
// fields, exact texts and code page. Throws std::runtime_error for an
// unknown language id.
TWordList KvtmlWords(const std::string& path, const TKvtmlChoice& choice);

// The languages with their ids, one a line, for choosing --word and
// --translation.
void ListLanguages(const std::string& path, std::ostream& out);
