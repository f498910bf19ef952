#include <cstring>
#include <string_view>

#include "matching/compare.h"
#include "matching/compareinternal.h"
#include "matching/letters.h"

// Each matcher is written once, over texts of bytes and of letters alike;
// `ends(text, at)` says whether the character at `at` ends a word.

namespace {

template <class Text>
typename Text::value_type At(Text text, std::size_t i)
{
    return i < text.size() ? text[i] : typename Text::value_type{};
}

// strncmp's answer: the first `length` characters, stopping at the end of both.
template <class Text>
int StartingChars(Text text, Text start, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = At(text, i);
        if (c != At(start, i)) return 0;
        if (c == typename Text::value_type{}) return 1;
    }
    return 1;
}

template <class Text, class Ends>
int StartingWord(Text text, Text start, std::size_t length, Ends ends)
{
    // Texts that both ended inside the compared length are equal, and the
    // entry's end closes the word: ends() holds at or beyond the end.
    return StartingChars(text, start, length) && ends(text, length) ? 1 : 0;
}

template <class Text, class Ends>
int ContiguousWord(Text text, Text word, std::size_t length, Ends ends)
{
    // An empty typed text occurs at every position up to and including the end
    // of the entry; find() never reports one beyond it.
    for (std::size_t from = 0; from <= text.size(); ++from) {
        const auto at = text.find(word, from);
        if (at == Text::npos) return 0;
        const bool startsWord = at == 0 || ends(text, at - 1);
        if (startsWord && ends(text, at + length)) return 1;
        from = at;
    }
    return 0;
}

// "*" stands for any run of characters (also none), "?" for any one
// character, everything else for itself; the whole entry must match the whole
// pattern. There is no escape: "*" and "?" are always wildcards.
//
// Matched greedily with a return to the last "*" seen: a later "*" can absorb
// whatever an earlier one could, so only the last one ever needs to take more
// characters. This gives the answers of the plain recursive definition in at
// most entry x pattern steps, where the recursion needs exponential time for
// patterns such as "*a*a*a*a*b" against a long entry.
template <class Text>
int Wildcard(Text entry, Text pattern)
{
    constexpr auto none = Text::npos;
    std::size_t e = 0;
    std::size_t p = 0;
    std::size_t star = none;       // the last "*" of the pattern passed
    std::size_t starEntry = none;  // where the entry stood when it was passed
    while (e < entry.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starEntry = e;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == entry[e])) {
            ++p;
            ++e;
        } else if (star != none) {
            p = star + 1;
            e = ++starEntry;
        } else {
            return 0;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size() ? 1 : 0;
}

// The character at position `at` ends a word; a position at or beyond the end
// of the text is its end. The search keys always pass the typed text's own
// length, but a larger one must not make us read past the terminating NUL.
struct TByteEnds {
    const TLetters& Letters;
    bool operator()(std::string_view text, std::size_t at) const
    {
        return at >= text.size() || IsWordBoundary(text[at], Letters);
    }
};

struct TLetterEnds {
    bool operator()(std::u32string_view text, std::size_t at) const
    {
        return at >= text.size() || IsWordBoundaryLetter(text[at]);
    }
};

// No byte counts as a letter: every byte of WordBoundaries ends a word.
const TLetters NoLetters;

}  // namespace

int MatchStartingWord(const char* entry, const char* typed, unsigned length)
{
    return MatchStartingWord(entry, typed, length, NoLetters);
}

int MatchContiguousWord(const char* entry, const char* typed, unsigned length)
{
    return MatchContiguousWord(entry, typed, length, NoLetters);
}

int MatchStartingWord(const char* entry, const char* typed, unsigned length, const TLetters& letters)
{
    return StartingWord(TextOf(entry), TextOf(typed), length, TByteEnds{letters});
}

int MatchContiguousWord(const char* entry, const char* typed, unsigned length, const TLetters& letters)
{
    return ContiguousWord(TextOf(entry), TextOf(typed), length, TByteEnds{letters});
}

int MatchStartingChars(const char* entry, const char* typed, unsigned length)
{
    return std::strncmp(entry ? entry : "", typed ? typed : "", length) == 0 ? 1 : 0;
}

int MatchContiguousChars(const char* entry, const char* typed)
{
    return TextOf(entry).find(TextOf(typed)) != std::string_view::npos ? 1 : 0;
}

int MatchWildcard(const char* entry, const char* pattern) { return Wildcard(TextOf(entry), TextOf(pattern)); }

// The overloads for a table's texts: single-byte texts as bytes (ё folded
// where asked), UTF-8 texts as letters.

int MatchStartingWord(const char* entry, const char* typed, unsigned length, const TTextForm& form)
{
    if (!form.Utf8)
        return StartingWord(std::string_view(TFolded(entry, form)), std::string_view(TFolded(typed, form)),
                            length, TByteEnds{form.Letters});
    return StartingWord(std::u32string_view(LettersOf(entry, form)),
                        std::u32string_view(LettersOf(typed, form)), length, TLetterEnds{});
}

int MatchContiguousWord(const char* entry, const char* typed, unsigned length, const TTextForm& form)
{
    if (!form.Utf8)
        return ContiguousWord(std::string_view(TFolded(entry, form)), std::string_view(TFolded(typed, form)),
                              length, TByteEnds{form.Letters});
    return ContiguousWord(std::u32string_view(LettersOf(entry, form)),
                          std::u32string_view(LettersOf(typed, form)), length, TLetterEnds{});
}

int MatchStartingChars(const char* entry, const char* typed, unsigned length, const TTextForm& form)
{
    if (!form.Utf8)
        return StartingChars(std::string_view(TFolded(entry, form)), std::string_view(TFolded(typed, form)),
                             length);
    return StartingChars(std::u32string_view(LettersOf(entry, form)),
                         std::u32string_view(LettersOf(typed, form)), length);
}

int MatchContiguousChars(const char* entry, const char* typed, const TTextForm& form)
{
    if (!form.Utf8)
        return std::string_view(TFolded(entry, form)).find(std::string_view(TFolded(typed, form))) !=
                       std::string_view::npos
                   ? 1
                   : 0;
    return LettersOf(entry, form).find(LettersOf(typed, form)) != std::u32string::npos ? 1 : 0;
}

int MatchWildcard(const char* entry, const char* pattern, const TTextForm& form)
{
    if (!form.Utf8)
        return Wildcard(std::string_view(TFolded(entry, form)), std::string_view(TFolded(pattern, form)));
    return Wildcard(std::u32string_view(LettersOf(entry, form)),
                    std::u32string_view(LettersOf(pattern, form)));
}

int SameText(const char* first, const char* second, const TTextForm& form)
{
    if (!form.YoAsYe) return TextOf(first) == TextOf(second) ? 1 : 0;
    if (!form.Utf8)
        return std::string_view(TFolded(first, form)) == std::string_view(TFolded(second, form)) ? 1 : 0;
    return LettersOf(first, form) == LettersOf(second, form) ? 1 : 0;
}

unsigned LetterCount(const char* text, const TTextForm& form)
{
    if (!form.Utf8) return static_cast<unsigned>(TextOf(text).size());
    return static_cast<unsigned>(LettersOf(text, form).size());
}
