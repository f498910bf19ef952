#pragma once

// The answer comparisons: the lenient Compare used to recognise a nearly right
// answer and by the interlacing searches, and the simple matchers behind the
// other search keys. Texts are NUL-terminated single-byte strings compared
// byte for byte, case-sensitively; a null pointer is taken as an empty text.

#include <bitset>
#include <string>

// The bytes that are letters in the code page of the texts: 0xB8 is the
// cedilla in Windows-1252 but the letter ё in Windows-1251, and a letter
// never ends a word. The library knows no code page; its caller does.
using TLetters = std::bitset<256>;

// Compare's modes: how many characters two words must share in order.
inline constexpr int PhrasesMode = 0;  // depends on the longer text (F8, judging)
inline constexpr int CharsMode = 1;    // depends on the second text alone (F7)

// 1 when the two texts match leniently, 0 otherwise. Square-bracket groups are
// ignored, a final (note) is compared on its own, alternatives separated by
// "|", ";", "," or 0x87 match in any order, words only in order, and words by
// their longest common subsequence. A text matches itself unless it is empty
// (once its bracket groups are gone). A comparison that has run for more than
// 5000 ms ends with no match.
int Compare(const char* first, const char* second, int mode);

// The search-key matchers: the answer-list entry first, the typed text second.
// The word matchers without a set of letters take every byte of
// WordBoundaries as the end of a word, as for Windows-1252 texts.
int MatchStartingWord(const char* entry, const char* typed, unsigned length);
int MatchContiguousWord(const char* entry, const char* typed, unsigned length);
int MatchStartingWord(const char* entry, const char* typed, unsigned length, const TLetters& letters);
int MatchContiguousWord(const char* entry, const char* typed, unsigned length, const TLetters& letters);
int MatchStartingChars(const char* entry, const char* typed, unsigned length);
int MatchContiguousChars(const char* entry, const char* typed);
int MatchWildcard(const char* entry, const char* pattern);

// How the texts of one table read, for the overloads below. The library
// knows no code page: whoever opened the table fills this in.
struct TTextForm {
    // UTF-8 texts: every comparison, search and length counts letters (code
    // points), so that a text gives the same result as it does in a
    // single-byte code page that holds it. A byte that starts no
    // well-formed sequence counts as a letter of its own.
    bool Utf8 = false;
    // Single-byte texts: the bytes that are letters in their code page.
    // (UTF-8 texts: the punctuation and symbols of Windows-1251 and 1252 and
    // the general and CJK punctuation end a word, nothing else above ASCII.)
    TLetters Letters;
    // The letters ё and Ё count as е and Е: Russian is often written so.
    bool YoAsYe = false;
    // Single-byte texts: the bytes of ё, Ё, е and Е; 0 where the code page
    // has none.
    unsigned char SmallYo = 0, CapitalYo = 0, SmallYe = 0, CapitalYe = 0;
};

// As above, for texts of that form; `length` counts letters.
int Compare(const char* first, const char* second, int mode, const TTextForm& form);
int MatchStartingWord(const char* entry, const char* typed, unsigned length, const TTextForm& form);
int MatchContiguousWord(const char* entry, const char* typed, unsigned length, const TTextForm& form);
int MatchStartingChars(const char* entry, const char* typed, unsigned length, const TTextForm& form);
int MatchContiguousChars(const char* entry, const char* typed, const TTextForm& form);
int MatchWildcard(const char* entry, const char* pattern, const TTextForm& form);
// 1 when the two texts are the same answer: byte for byte, but for ё as е
// where the form says so.
int SameText(const char* first, const char* second, const TTextForm& form);
// The number of letters of the text: its bytes, or in UTF-8 its code points.
unsigned LetterCount(const char* text, const TTextForm& form);

// A typed text read once for many comparisons against the answers of one
// table: a search compares it with every answer, so what depends on it alone
// is worked out here and not again for each answer.
class TTypedText {
public:
    TTypedText(const char* text, const TTextForm& form);
    const char* c_str() const { return Text.c_str(); }

private:
    friend int Compare(const char* first, const TTypedText& second, int mode, const TTextForm& form);
    std::string Text;
    // Single-byte texts: the text, ё folded where the form says so. UTF-8
    // texts: its bytes for the quick road of one block of letters.
    std::string Units;
    unsigned BlocksOr = 0;
    unsigned BlocksAnd = 0xFF;
    bool Quick = false;  // UTF-8: the quick road can take the text
};

// The same result as Compare(first, second.c_str(), mode, form).
int Compare(const char* first, const TTypedText& second, int mode, const TTextForm& form);
