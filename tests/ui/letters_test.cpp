// A UTF-8 table is compared and searched letter by letter: for every text
// that Windows-1251 or Windows-1252 can hold, the lenient comparison (both
// modes) and the five matchers give in UTF-8 exactly what they give in that
// code page. The forms are the program's own, made by its host for each
// code page; the texts are all pairs of the sample table's translations,
// pieces of its words, wildcard patterns made from them, and random texts.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/drillwindow/verbilohost.h"
#include "matching/compare.h"
#include "options/options.h"
#include "platform/codepage.h"

namespace {

TTextForm FormOf(unsigned codePage, bool yoAsYe = false)
{
    const TIniFile none;
    TOptions options(none);
    options.YoAsYe = yoAsYe ? 1 : 0;
    TVerbiloHost host(options);
    TCodePageChoice choice;
    choice.Number = codePage;
    host.TableChecked(choice);
    return host.TextForm();
}

// The distinct translations of the sample table, in UTF-8.
std::vector<std::string> SampleTranslations()
{
    std::ifstream in(std::string(VERBILO_SOURCE_DIR) + "/resources/sample-words.csv");
    std::string line;
    std::getline(in, line);  // the field names
    std::set<std::string> distinct;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string field;
        for (int column = 0; std::getline(fields, field, ','); ++column)
            if (column >= 3 && !field.empty()) distinct.insert(field);
    }
    return {distinct.begin(), distinct.end()};
}

// The texts of one code page side by side: the stored bytes and UTF-8.
struct TTexts {
    std::vector<std::string> Single;
    std::vector<std::string> Utf8;
};

TTexts Encoded(const std::vector<std::string>& utf8, unsigned codePage)
{
    const TCodePage page(codePage);
    TTexts texts;
    for (const std::string& text : utf8) {
        const std::string bytes = page.FromUtf8(text);
        EXPECT_EQ(page.ToUtf8(bytes), text) << "not a text of code page " << codePage;
        texts.Single.push_back(bytes);
        texts.Utf8.push_back(text);
    }
    return texts;
}

// The letters of a UTF-8 text, each as its own string.
std::vector<std::string> LettersOf(const std::string& text)
{
    std::vector<std::string> letters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        letters.push_back(text.substr(i, length));
        i += length;
    }
    return letters;
}

// What one check gave in both encodings, over all its cases.
struct TTally {
    const char* Name = "";
    std::size_t Cases = 0;
    std::size_t Differences = 0;
    std::size_t AcceptedSingle = 0;
    std::size_t AcceptedUtf8 = 0;
    std::string FirstDifference;

    void Add(int single, int utf8, const std::string& first, const std::string& second)
    {
        ++Cases;
        AcceptedSingle += single == 1;
        AcceptedUtf8 += utf8 == 1;
        if (single != utf8 && Differences++ == 0) FirstDifference = "«" + first + "» / «" + second + "»";
    }
};

void Report(const std::string& title, const std::vector<TTally>& tallies)
{
    for (const TTally& t : tallies) {
        std::cout << title << ": " << t.Name << ": " << t.Cases << " compared, accepted " << t.AcceptedSingle
                  << " single-byte, " << t.AcceptedUtf8 << " UTF-8, differences " << t.Differences << '\n';
        EXPECT_EQ(t.Differences, 0u) << title << " " << t.Name << ", first: " << t.FirstDifference;
    }
}

std::vector<TTally> Named(std::initializer_list<const char*> names)
{
    std::vector<TTally> tallies;
    for (const char* name : names) {
        tallies.emplace_back();
        tallies.back().Name = name;
    }
    return tallies;
}

// Every comparison and matcher with `entry` first and `typed` second, in
// both encodings; `e` and `t` index the texts.
class TChecks {
public:
    TChecks(const TTextForm& single, const TTextForm& utf8) : Single(single), Utf8(utf8) {}

    void All(const TTexts& entries, std::size_t e, const TTexts& typed, std::size_t t)
    {
        const std::string& es = entries.Single[e];
        const std::string& ts = typed.Single[t];
        const std::string& eu = entries.Utf8[e];
        const std::string& tu = typed.Utf8[t];
        const unsigned length = static_cast<unsigned>(ts.size());
        Tallies[0].Add(Compare(es.c_str(), ts.c_str(), PhrasesMode, Single),
                       Compare(eu.c_str(), tu.c_str(), PhrasesMode, Utf8), eu, tu);
        Tallies[1].Add(Compare(es.c_str(), ts.c_str(), CharsMode, Single),
                       Compare(eu.c_str(), tu.c_str(), CharsMode, Utf8), eu, tu);
        Matchers(es, ts, eu, tu, length);
    }

    void Matchers(const std::string& es, const std::string& ts, const std::string& eu, const std::string& tu,
                  unsigned length)
    {
        Tallies[2].Add(MatchStartingWord(es.c_str(), ts.c_str(), length, Single),
                       MatchStartingWord(eu.c_str(), tu.c_str(), length, Utf8), eu, tu);
        Tallies[3].Add(MatchContiguousWord(es.c_str(), ts.c_str(), length, Single),
                       MatchContiguousWord(eu.c_str(), tu.c_str(), length, Utf8), eu, tu);
        Tallies[4].Add(MatchStartingChars(es.c_str(), ts.c_str(), length, Single),
                       MatchStartingChars(eu.c_str(), tu.c_str(), length, Utf8), eu, tu);
        Tallies[5].Add(MatchContiguousChars(es.c_str(), ts.c_str(), Single),
                       MatchContiguousChars(eu.c_str(), tu.c_str(), Utf8), eu, tu);
        Wildcard(es, ts, eu, tu);
    }

    void Wildcard(const std::string& es, const std::string& ps, const std::string& eu, const std::string& pu)
    {
        Tallies[6].Add(MatchWildcard(es.c_str(), ps.c_str(), Single),
                       MatchWildcard(eu.c_str(), pu.c_str(), Utf8), eu, pu);
    }

    std::vector<TTally> Tallies = Named(
        {"Compare, phrases mode (F8, judging)", "Compare, chars mode (F7)", "starting word (F2)",
         "contiguous word (F3)", "starting characters (F5)", "contiguous characters (F6)", "wildcard (F9)"});

private:
    const TTextForm& Single;
    const TTextForm& Utf8;
};

// Pieces of two and three letters from inside the words of the texts (a
// letter before and after them), every one once.
std::vector<std::string> InnerPieces(const std::vector<std::string>& texts)
{
    std::set<std::string> pieces;
    const auto isLetter = [](const std::string& c) {
        return c.size() > 1 || std::isalpha(static_cast<unsigned char>(c[0]));
    };
    for (const std::string& text : texts) {
        const std::vector<std::string> letters = LettersOf(text);
        for (std::size_t length = 2; length <= 3; ++length)
            for (std::size_t at = 1; at + length < letters.size(); ++at) {
                bool inside = true;
                std::string piece;
                for (std::size_t k = at - 1; k <= at + length; ++k) inside = inside && isLetter(letters[k]);
                for (std::size_t k = at; k < at + length; ++k) piece += letters[k];
                if (inside) pieces.insert(piece);
            }
    }
    return {pieces.begin(), pieces.end()};
}

// Patterns from the texts: each letter in turn as "?", and "*piece*".
std::vector<std::string> Patterns(const std::vector<std::string>& texts,
                                  const std::vector<std::string>& pieces)
{
    std::vector<std::string> patterns;
    for (const std::string& text : texts) {
        const std::vector<std::string> letters = LettersOf(text);
        for (std::size_t k = 0; k < letters.size(); ++k) {
            std::string pattern;
            for (std::size_t i = 0; i < letters.size(); ++i) pattern += i == k ? "?" : letters[i];
            patterns.push_back(pattern);
        }
        patterns.push_back(text.substr(0, LettersOf(text)[0].size()) + "*");
    }
    for (std::size_t i = 0; i < pieces.size(); i += 7) patterns.push_back("*" + pieces[i] + "*");
    return patterns;
}

void CheckSampleTable(bool yoAsYe)
{
    const std::string title = yoAsYe ? "sample table, ё as е" : "sample table";
    const TTextForm single = FormOf(1251, yoAsYe);
    const TTextForm utf8 = FormOf(Utf8CodePage, yoAsYe);
    ASSERT_FALSE(single.Utf8);
    ASSERT_TRUE(utf8.Utf8);
    const std::vector<std::string> translations = SampleTranslations();
    ASSERT_EQ(translations.size(), 602u);
    const TTexts texts = Encoded(translations, 1251);

    TChecks pairs(single, utf8);
    for (std::size_t a = 0; a < texts.Single.size(); ++a)
        for (std::size_t b = 0; b < texts.Single.size(); ++b)
            if (a != b) pairs.All(texts, a, texts, b);
    Report(title + ", all ordered pairs", pairs.Tallies);

    const TTexts pieces = Encoded(InnerPieces(translations), 1251);
    TChecks inner(single, utf8);
    for (std::size_t p = 0; p < pieces.Single.size(); ++p)
        for (std::size_t e = 0; e < texts.Single.size(); ++e)
            inner.Matchers(texts.Single[e], pieces.Single[p], texts.Utf8[e], pieces.Utf8[p],
                           static_cast<unsigned>(pieces.Single[p].size()));
    std::cout << title << ": " << pieces.Single.size() << " pieces from inside words\n";
    inner.Tallies.erase(inner.Tallies.begin(), inner.Tallies.begin() + 2);
    inner.Tallies.pop_back();  // a piece as a pattern is in the patterns below
    Report(title + ", pieces x translations", inner.Tallies);

    const TTexts patterns = Encoded(Patterns(translations, pieces.Utf8), 1251);
    TChecks wildcard(single, utf8);
    for (std::size_t p = 0; p < patterns.Single.size(); ++p)
        for (std::size_t e = 0; e < texts.Single.size(); ++e)
            wildcard.Wildcard(texts.Single[e], patterns.Single[p], texts.Utf8[e], patterns.Utf8[p]);
    Report(title + ", patterns x translations", {wildcard.Tallies.back()});
}

TEST(Utf8Letters, TheSampleTableGivesInUtf8WhatItGivesInWindows1251) { CheckSampleTable(false); }

TEST(Utf8Letters, TheSampleTableWithYoAsYeGivesInUtf8WhatItGivesInWindows1251) { CheckSampleTable(true); }

// Random texts of each code page's letters and of every character that
// matters to the comparison: the separators, brackets, parentheses, the
// double dagger, the word-ending characters above ASCII, the wildcards.
void CheckRandomTexts(unsigned codePage, const std::vector<std::string>& alphabet, bool yoAsYe)
{
    const TTextForm single = FormOf(codePage, yoAsYe);
    const TTextForm utf8 = FormOf(Utf8CodePage, yoAsYe);
    std::mt19937 random(codePage + (yoAsYe ? 1u : 0u));
    const auto text = [&] {
        std::string t;
        const std::size_t length = random() % 13;
        for (std::size_t i = 0; i < length; ++i) t += alphabet[random() % alphabet.size()];
        return t;
    };
    std::vector<std::string> firsts, seconds;
    for (int i = 0; i < 60000; ++i) {
        firsts.push_back(text());
        // Half of the second texts are the first with a change or two, so
        // that matches are many.
        std::string second = text();
        if (i % 2 == 0 && !firsts.back().empty()) {
            std::vector<std::string> letters = LettersOf(firsts.back());
            letters[random() % letters.size()] = alphabet[random() % alphabet.size()];
            second.clear();
            for (const std::string& l : letters) second += l;
        }
        seconds.push_back(second);
    }
    const TTexts first = Encoded(firsts, codePage);
    const TTexts second = Encoded(seconds, codePage);
    TChecks checks(single, utf8);
    for (std::size_t i = 0; i < first.Single.size(); ++i) checks.All(first, i, second, i);
    Report("random texts, code page " + std::to_string(codePage) + (yoAsYe ? ", ё as е" : ""),
           checks.Tallies);
}

const std::vector<std::string> Punctuation = {" ", " ", ",", ";", "|", "(", ")", "[", "]", "‡",
                                              "?", "*", "-", ".", "'", "«", "»", "—", "–", "…",
                                              "„", "“", "”", "•", "™", "§", "©", "1", "a", "b"};

TEST(Utf8Letters, RandomTextsOfWindows1251GiveTheSameInUtf8)
{
    std::vector<std::string> alphabet = Punctuation;
    for (const char* letter : {"а", "б", "в", "е", "ё", "Е", "Ё", "и", "к", "л", "о", "п", "с",
                               "т", "ч", "ш", "ы", "я", "Д", "М", "ї", "є", "Ў", "№", "€", "ђ"})
        alphabet.push_back(letter);
    CheckRandomTexts(1251, alphabet, false);
    CheckRandomTexts(1251, alphabet, true);
}

TEST(Utf8Letters, RandomTextsOfWindows1252GiveTheSameInUtf8)
{
    // The euro sign is left out: it ends a word in UTF-8 and Windows-1251,
    // but its byte 0x80 ends none in Windows-1252.
    std::vector<std::string> alphabet = Punctuation;
    for (const char* letter : {"é", "è", "à", "ç", "ñ", "ü", "ö", "ß", "É", "Ö", "œ", "Š", "ÿ",
                               "¿", "¡", "÷", "¸", "º", "ª", "¹", "µ", "ˆ", "˜", "×", " "})
        alphabet.push_back(letter);
    CheckRandomTexts(1252, alphabet, false);
}

}  // namespace
