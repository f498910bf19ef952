#pragma once

#include <ostream>
#include <string>

#include "tools/verbilo-db/wordlist.h"

// Writes the word list as the new table `path`: every text converted to
// the code page (a character the code page lacks is an error naming the
// row and column), fields as wide as their longest text in bytes, all
// translation fields as wide as the longest translation, then LASTCHANGE
// and COUNT. Code page 0 takes the one the source names, else 1251 when
// every text fits it, else UTF-8. A table over dBASE's limits is refused.
// Throws std::runtime_error with the reason when no table is made; prints
// the summary to out otherwise.
void MakeTable(const TWordList& words, const std::string& path, unsigned codePage, std::ostream& out);

// Refuses an unknown code page (0 stands for the choice above), a table
// name that is a code-page file's, and an existing table that --force does
// not replace, before any source is read.
void CheckTarget(const std::string& path, unsigned codePage, bool force);
