#pragma once

#include <string>
#include <string_view>

#include "tools/verbilo-db/wordlist.h"

// Whether a file looks like a plain-text note export: it starts with one
// of the header lines such an export begins with (#separator:, #html:).
bool LooksLikeAnkiText(const std::string& bytes);

// HTML of a note field as plain text (see THtmlReader: tags dropped, style
// and script no text, a line break or the end of a block a blank, every
// HTML5 entity decoded), [sound:...] references dropped, runs of white
// space made one blank, the ends trimmed.
std::string NoteFieldText(const std::string& html);
class THtmlReader;
// The same with a reader kept from one field to the next.
std::string NoteFieldText(const std::string& html, THtmlReader& reader);
// The same into `plain`, with `text` as room for the reader's text: for one
// field after another.
void NoteFieldText(std::string_view html, THtmlReader& reader, std::string& text, std::string& plain);

// The words of a plain-text note export: header lines (#separator:,
// #html:, #guid column:, #notetype column:, #deck column:, #tags column:
// and others) are read first; of each note, the first field is the word
// and the next ones are translations TRANS1, TRANS2, ... Notes whose word
// or every translation is empty are left out and counted in the notes.
// `bytes` are the file's; `path` only names it in messages.
TWordList AnkiWords(std::string_view bytes, const std::string& path);
