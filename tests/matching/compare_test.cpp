#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "matching/compare.h"
#include "matching/compareinternal.h"

namespace {

struct CompareCase {
    const char* name;
    const char* first;
    const char* second;
    int mode;
    int expected;
};

// Single words: the subsequence test with its needed length.
const CompareCase WordCases[] = {
    {"colour_color_share_5_of_needed_5", "colour", "color", PhrasesMode, 1},
    {"house_home_share_3_of_needed_4", "house", "home", PhrasesMode, 0},
    {"chars_mode_house_hse_needs_3", "house", "hse", CharsMode, 1},
    {"phrases_mode_house_hse_needs_4", "house", "hse", PhrasesMode, 0},
    {"case_matters_Dog_dog", "Dog", "dog", PhrasesMode, 0},
    {"one_extra_letter_dogs_dog", "dogs", "dog", PhrasesMode, 1},
    {"empty_first_never_matches", "", "house", PhrasesMode, 0},
    {"empty_second_never_matches", "house", "", PhrasesMode, 0},
    {"two_empty_texts_do_not_match", "", "", PhrasesMode, 0},
    {"only_brackets_strip_to_empty", "[x]", "[x]", PhrasesMode, 0},
    {"high_bytes_dom_doma", "\xE4\xEE\xEC", "\xE4\xEE\xEC\xE0", PhrasesMode, 1},
    {"high_bytes_dom_kot", "\xE4\xEE\xEC", "\xEA\xEE\xF2", PhrasesMode, 0},
    {"bytes_0x80_and_0xFF", "\x80\xFF\x80\xFF", "\x80\xFF\x80", PhrasesMode, 1},
};

// Alternatives pair in any order, one to one; words of a phrase only in order.
const CompareCase AlternativeCases[] = {
    {"semicolon_alternatives_any_order", "house; home", "home; house", PhrasesMode, 1},
    {"comma_alternatives_any_order", "large, great, big", "great, big, large", PhrasesMode, 1},
    {"bar_alternatives_any_order", "a big cat|a small dog", "a small dog|a big cat", PhrasesMode, 1},
    {"x87_alternatives_any_order", "kitten\x87puppy", "puppy\x87kitten", PhrasesMode, 1},
    {"alternatives_pair_one_to_one", "cat, cat", "cat, dog", PhrasesMode, 0},
    {"alternatives_need_backtracking", "abcdef,xabcde", "abcde,bcdef", PhrasesMode, 1},
    {"different_alternative_counts_compare_whole", "house; home", "house", PhrasesMode, 0},
    {"bar_is_stronger_than_semicolon", "a; b|c; d", "c; d|a; b", PhrasesMode, 1},
    {"words_in_order_match", "to go", "to go", PhrasesMode, 1},
    {"words_out_of_order_do_not_match", "to go", "go to", PhrasesMode, 0},
    {"words_each_by_subsequence", "beautifull garden", "beautiful gardens", PhrasesMode, 1},
    {"different_word_counts_compare_whole", "look forward to", "look forwards", PhrasesMode, 1},
    {"different_word_counts_compare_whole_no_match", "to go", "go", PhrasesMode, 0},
    {"separator_inside_parentheses_ignored", "walk (slowly, calmly)", "walk (calmly, slowly)", PhrasesMode,
     1},
    {"long_phrases_compared_whole_over_64_chars",
     "to be or not to be that is the question whether tis nobler in the mind",
     "to be or not to be, that is the question: whether tis nobler in mind", PhrasesMode, 1},
    {"long_phrases_over_64_chars_too_different",
     "to be or not to be that is the question whether tis nobler in the mind",
     "all the world is a stage and all the men and women merely players", PhrasesMode, 0},
};

// Square brackets are dropped; a final (note) is compared on its own. A head
// that ends in a blank ("bank ") splits into its words and an empty last one,
// so the rows with equal heads of that shape also rely on empty pieces pairing.
const CompareCase GroupCases[] = {
    {"bracket_group_dropped_whole_texts_compared", "go [to] school", "go school", PhrasesMode, 1},
    {"unterminated_bracket_drops_rest", "house [colloquial", "house", PhrasesMode, 1},
    {"bracket_in_second_text_too", "house", "[a] house", PhrasesMode, 1},
    {"different_notes_do_not_match", "bank (river)", "bank (money)", PhrasesMode, 0},
    {"note_on_one_side_only_compares_whole", "bank (river)", "bank", PhrasesMode, 0},
    {"alternatives_with_their_own_notes", "bank (river); shore", "shore; bank (river)", PhrasesMode, 1},
    {"bar_alternatives_with_notes", "bank (river)|shore", "shore|bank (river)", PhrasesMode, 1},
    {"unclosed_parenthesis_is_a_word", "go (away", "go (away", PhrasesMode, 1},
    {"unclosed_parenthesis_hides_later_separators", "to (go, come", "to (go, come", PhrasesMode, 1},
    {"closing_parenthesis_alone", "away)", "away)", PhrasesMode, 1},
    {"empty_note_against_word", "go ()", "go (x)", PhrasesMode, 0},
};

// Empty pieces of a split pair with each other (the reason is given where the
// pairing is made), so equal texts of these shapes find each other.
const CompareCase EmptyPieceCases[] = {
    {"blank_before_note_matches_itself_phrases", "go (away)", "go (away)", PhrasesMode, 1},
    {"blank_before_note_matches_itself_chars", "go (away)", "go (away)", CharsMode, 1},
    {"blank_before_note_nearly_right", "bank (river)", "bnk (rivers)", PhrasesMode, 1},
    {"blank_before_note_different_note", "go (away)", "go (off)", PhrasesMode, 0},
    {"blank_before_note_different_word", "go (away)", "do (away)", PhrasesMode, 0},
    {"note_alone_matches_itself", "(away)", "(away)", PhrasesMode, 1},
    {"empty_notes_pair", "go ()", "go ()", PhrasesMode, 1},
    {"double_blank_matches_itself", "go  school", "go  school", PhrasesMode, 1},
    {"bracket_leaving_double_blank_matches_itself", "go [to] school", "go [to] school", PhrasesMode, 1},
    {"empty_alternatives_pair_in_any_order", "a,,b", "b,,a", PhrasesMode, 1},
    {"empty_piece_never_pairs_with_a_word", "a,,b", "a,c,b", PhrasesMode, 0},
    {"word_never_pairs_with_empty_piece", "a,c,b", "a,,b", PhrasesMode, 0},
    {"empty_head_against_word_head", "(away)", "go (away)", PhrasesMode, 0},
};

template <std::size_t N>
void CheckAll(const CompareCase (&cases)[N])
{
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compare(c.first, c.second, c.mode), c.expected)
            << "\"" << c.first << "\" against \"" << c.second << "\" mode " << c.mode;
    }
}

TEST(MatchingCompare, Words) { CheckAll(WordCases); }
TEST(MatchingCompare, Alternatives) { CheckAll(AlternativeCases); }
TEST(MatchingCompare, BracketsAndNotes) { CheckAll(GroupCases); }
TEST(MatchingCompare, EmptyPiecesPair) { CheckAll(EmptyPieceCases); }

TEST(MatchingCompare, NullTextsAreEmpty)
{
    EXPECT_EQ(Compare(nullptr, "house", PhrasesMode), 0);
    EXPECT_EQ(Compare("house", nullptr, PhrasesMode), 0);
    EXPECT_EQ(Compare(nullptr, nullptr, CharsMode), 0);
}

TEST(MatchingCompare, TextsAreNotChanged)
{
    char first[] = "go [to] school; (x)";
    char second[] = "go school; (x)";
    Compare(first, second, PhrasesMode);
    EXPECT_STREQ(first, "go [to] school; (x)");
    EXPECT_STREQ(second, "go school; (x)");
}

TEST(MatchingCompare, SeparatorChoice)
{
    struct Row {
        const char* name;
        const char* a;
        const char* b;
        char expected;
    };
    const Row rows[] = {
        {"bar_first", "a, b; c|d", "x", '|'},
        {"semicolon_before_comma", "a, b; c", "x", ';'},
        {"comma_before_space", "a b, c", "x", ','},
        {"space_before_x87",
         "a\x87"
         "b c",
         "x", ' '},
        {"x87_last",
         "a\x87"
         "b",
         "x", '\x87'},
        {"found_in_second_text", "x", "a; b", ';'},
        {"inside_parentheses_ignored", "x(a;b)", "y", '\0'},
        {"none", "abc", "", '\0'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChooseSeparator(row.a, row.b), row.expected);
    }
}

TEST(MatchingCompare, CompareAlternativesAndPartsDirectly)
{
    TCompareContext context;
    EXPECT_EQ(CompareAlternatives(context, "home; house", "house; home"), 1);
    EXPECT_EQ(CompareParts(context, "home; house", "house; home", ';'), 1);
    // Words keep their order: a failing position is final.
    EXPECT_EQ(CompareParts(context, "home house", "house home", ' '), 0);
    // The same texts as alternatives may be reordered.
    EXPECT_EQ(CompareParts(context, "home house", "house home", ','), 0);
    EXPECT_EQ(CompareParts(context, "home,house", "house,home", ','), 1);
    // No separator: the texts are compared whole.
    EXPECT_EQ(CompareParts(context, "colour", "color", '\0'), 1);
}

// The comparison written the plain way, for texts short enough that an
// exhaustive search is cheap: a table for the subsequence, a search for some
// one-to-one pairing of alternatives. Empty pieces pair with each other here too.
class TPlainCompare {
public:
    explicit TPlainCompare(int mode) : Mode(mode) {}

    int Compare(const std::string& first, const std::string& second) const
    {
        return Alternatives(StripBrackets(first), StripBrackets(second));
    }

private:
    static std::vector<std::string> Split(const std::string& text, char separator)
    {
        std::vector<std::string> parts;
        std::string_view rest = text;
        for (auto at = FindOutsideParentheses(rest, separator); at != std::string_view::npos;
             at = FindOutsideParentheses(rest, separator)) {
            parts.emplace_back(rest.substr(0, at));
            rest.remove_prefix(at + 1);
        }
        parts.emplace_back(rest);
        return parts;
    }

    int Subsequence(const std::string& a, const std::string& b) const
    {
        if (b.empty()) return 0;
        std::vector<std::vector<std::size_t>> t(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
        for (std::size_t i = 1; i <= a.size(); ++i)
            for (std::size_t j = 1; j <= b.size(); ++j)
                t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
        const std::size_t n = Mode == CharsMode ? b.size() : std::max(a.size(), b.size());
        return t[a.size()][b.size()] >= 3 * (n + 1) / 4 ? 1 : 0;
    }

    int Pieces(const std::string& a, const std::string& b) const
    {
        return a.empty() && b.empty() ? 1 : Alternatives(a, b);
    }

    int Alternatives(const std::string& a, const std::string& b) const
    {
        char separator = '\0';
        for (const char s : Separators)
            if (FindOutsideParentheses(a, s) != std::string_view::npos ||
                FindOutsideParentheses(b, s) != std::string_view::npos) {
                separator = s;
                break;
            }
        auto finalGroup = [](const std::string& t) {
            return !t.empty() && t.back() == ')' && t.find('(') != std::string::npos;
        };
        if (separator == '|' || separator == ';' || !finalGroup(a) || !finalGroup(b))
            return Parts(a, b, separator);
        const auto openA = a.rfind('(');
        const auto openB = b.rfind('(');
        const std::string noteA = a.substr(openA + 1, a.size() - openA - 2);
        const std::string noteB = b.substr(openB + 1, b.size() - openB - 2);
        if (!Pieces(noteA, noteB)) return 0;
        const std::string headA = a.substr(0, openA);
        const std::string headB = b.substr(0, openB);
        if (headA.empty() && headB.empty()) return 1;
        return Parts(headA, headB, separator);
    }

    int Parts(const std::string& a, const std::string& b, char separator) const
    {
        if (separator == '\0') return Subsequence(a, b);
        const auto partsA = Split(a, separator);
        const auto partsB = Split(b, separator);
        if (partsA.size() != partsB.size()) return Subsequence(a, b);
        if (separator == ' ') {
            for (std::size_t i = 0; i < partsA.size(); ++i)
                if (!Pieces(partsA[i], partsB[i])) return 0;
            return 1;
        }
        std::vector<bool> used(partsB.size(), false);
        return Assign(partsA, partsB, 0, used);
    }

    // Some one-to-one pairing of the parts: part i of a with any unused part of b.
    int Assign(const std::vector<std::string>& a, const std::vector<std::string>& b, std::size_t i,
               std::vector<bool>& used) const
    {
        if (i == a.size()) return 1;
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (used[j] || !Pieces(a[i], b[j])) continue;
            used[j] = true;
            const int rest = Assign(a, b, i + 1, used);
            used[j] = false;
            if (rest) return 1;
        }
        return 0;
    }

    int Mode;
};

// A text of bytes as a text of letters, each byte its own letter.
std::u32string Units(const std::string& text)
{
    std::u32string units;
    for (const char c : text) units += static_cast<char32_t>(static_cast<unsigned char>(c));
    return units;
}

TEST(MatchingCompare, AgreesWithThePlainRulesOnRandomTexts)
{
    // Every kind of separator and group; and many short alternatives, where the
    // pairing has to go back and try other orders.
    const std::string alphabets[] = {"aab b,;|()[]", "abc,,,;"};
    std::mt19937 random(4242u);
    std::uniform_int_distribution<int> length(0, 11);
    for (const std::string& alphabet : alphabets) {
        SCOPED_TRACE(alphabet);
        auto text = [&] {
            std::string t(length(random), ' ');
            for (char& c : t) c = alphabet[random() % alphabet.size()];
            return t;
        };
        // Unrelated texts, and a text against a small change of it, so that both
        // answers come up often.
        auto changed = [&](std::string t) {
            if (t.empty()) return t;
            if (random() % 2) std::shuffle(t.begin(), t.end(), random);
            t[random() % t.size()] = alphabet[random() % alphabet.size()];
            return t;
        };
        int matches = 0;
        for (int k = 0; k < 20000; ++k) {
            const std::string a = text();
            const std::string b = k % 2 ? text() : changed(a);
            for (const int mode : {PhrasesMode, CharsMode}) {
                const int expected = TPlainCompare(mode).Compare(a, b);
                matches += expected;
                ASSERT_EQ(Compare(a.c_str(), b.c_str(), mode), expected)
                    << "\"" << a << "\" against \"" << b << "\" mode " << mode;
                // The same steps over texts of letters, as a UTF-8 text with
                // many different letters is compared.
                TCompareContext context(mode);
                ASSERT_EQ(CompareInContext(context, Units(a), Units(b)), expected)
                    << "letters: \"" << a << "\" against \"" << b << "\" mode " << mode;
                // With empty pieces pairing, every text that is not empty once its
                // bracket groups are gone matches itself.
                ASSERT_EQ(Compare(a.c_str(), a.c_str(), mode), StripBrackets(a).empty() ? 0 : 1)
                    << "\"" << a << "\" against itself, mode " << mode;
            }
        }
        EXPECT_GT(matches, 2000);
        EXPECT_LT(matches, 38000);
    }
}

// UTF-8 texts with more different letters than a byte can number are
// compared as letters, by the same rules.
TEST(MatchingCompare, Utf8TextsWithManyDifferentLetters)
{
    TTextForm utf8;
    utf8.Utf8 = true;
    // 140 different CJK letters, one word; the same with one letter changed,
    // and reversed.
    std::u32string letters;
    for (char32_t c = 0x4E00; c < 0x4E00 + 140; ++c) letters += c;
    const auto toUtf8 = [](const std::u32string& text) {
        std::string bytes;
        for (const char32_t c : text) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
        return bytes;
    };
    std::u32string changed = letters;
    changed[70] = 0x9000;
    std::u32string reversed(letters.rbegin(), letters.rend());
    const std::string a = toUtf8(letters);
    EXPECT_EQ(Compare(a.c_str(), toUtf8(changed).c_str(), PhrasesMode, utf8), 1);
    EXPECT_EQ(Compare(a.c_str(), toUtf8(reversed).c_str(), PhrasesMode, utf8), 0);
    // Two alternatives in the other order, separated by the double dagger.
    const std::string first = toUtf8(letters.substr(0, 70)) + "\u2021" + toUtf8(letters.substr(70));
    const std::string second = toUtf8(letters.substr(70)) + "\u2021" + toUtf8(letters.substr(0, 70));
    EXPECT_EQ(Compare(first.c_str(), second.c_str(), PhrasesMode, utf8), 1);
    // A bracket group is left out; a note is compared on its own.
    EXPECT_EQ(Compare((a + "[x]").c_str(), a.c_str(), PhrasesMode, utf8), 1);
    EXPECT_EQ(Compare((a + " (" + toUtf8(letters.substr(0, 5)) + ")").c_str(),
                      (a + " (" + toUtf8(letters.substr(5, 5)) + ")").c_str(), PhrasesMode, utf8),
              0);
}

}  // namespace
