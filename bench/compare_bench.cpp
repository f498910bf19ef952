// Speed of the lenient comparison: typical answer pairs, long phrases with few
// characters in common, and one phrases-mode search (F8) over 100,000 answer
// strings. The exact bit-parallel subsequence test is set beside the plain
// recursive search it replaced, which is kept here only as the yardstick.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "matching/compare.h"
#include "matching/compareinternal.h"

namespace {

// The recursive search: take a matching pair whenever there is one, otherwise
// try skipping a character of either text. Exponential without memory, so it
// gives up (answers 0) after a fixed number of steps to let the run finish.
class TRecursiveInterlace {
public:
    static constexpr std::uint64_t StepBudget = std::uint64_t{1} << 22;

    TRecursiveInterlace(std::string_view a, std::string_view b, int mode)
        : A(a), B(b), L1(a.size()), L2(b.size())
    {
        const std::size_t n = mode == CharsMode ? L2 : std::max(L1, L2);
        N = ((n + 1) * 3) >> 2;
    }

    int Match()
    {
        if (L2 == 0) return 0;
        return Interlace(0, 0, 0);
    }

    bool GaveUp() const { return Steps > StepBudget; }

private:
    int Interlace(std::size_t i, std::size_t j, std::size_t k)
    {
        if (++Steps > StepBudget) return 0;
        if (k >= N) return 1;
        if (L1 - i < N - k || L2 - j < N - k) return 0;
        if (A[i] == B[j]) return Interlace(i + 1, j + 1, k + 1);
        return Interlace(i + 1, j, k) || Interlace(i, j + 1, k);
    }

    std::string_view A, B;
    std::size_t L1, L2, N = 0;
    std::uint64_t Steps = 0;
};

struct Pair {
    const char* first;
    const char* second;
};

const Pair TypicalPairs[] = {
    {"colour", "color"},
    {"house", "home"},
    {"house; home", "home; house"},
    {"to go", "go to"},
    {"go [to] school", "go school"},
    {"bank (river)", "bank (money)"},
    {"bank (river)", "bnk (rivers)"},
    {"large, great, big", "great, big, large"},
    {"to look forward to", "look forward to"},
    {"beautifull garden", "beautiful gardens"},
    {"\xE4\xEE\xEC", "\xE4\xEE\xEC\xE0"},
    {"dogs", "dog"},
};

// Sixty characters each, different word counts (so they are compared whole),
// and few letters in common: the hardest shape for the recursive search.
const char* const LongFirst = "quick brown foxes jump over lazy dogs by the river bank side";
const char* const LongSecond = "vvvvv xxxxxxx yyyyyy zzzz wwwwwww qqqqq kkkkk ggggg mmmmm pp";

void BM_CompareTypical(benchmark::State& state)
{
    for (auto _ : state)
        for (const Pair& pair : TypicalPairs)
            benchmark::DoNotOptimize(Compare(pair.first, pair.second, PhrasesMode));
    state.SetItemsProcessed(state.iterations() * std::size(TypicalPairs));
}
BENCHMARK(BM_CompareTypical);

void BM_InterlaceTypical_BitParallel(benchmark::State& state)
{
    for (auto _ : state)
        for (const Pair& pair : TypicalPairs) {
            TCompareContext context(PhrasesMode);
            benchmark::DoNotOptimize(InterlaceMatch(context, pair.first, pair.second));
        }
    state.SetItemsProcessed(state.iterations() * std::size(TypicalPairs));
}
BENCHMARK(BM_InterlaceTypical_BitParallel);

void BM_InterlaceTypical_Recursive(benchmark::State& state)
{
    for (auto _ : state)
        for (const Pair& pair : TypicalPairs)
            benchmark::DoNotOptimize(TRecursiveInterlace(pair.first, pair.second, PhrasesMode).Match());
    state.SetItemsProcessed(state.iterations() * std::size(TypicalPairs));
}
BENCHMARK(BM_InterlaceTypical_Recursive);

void BM_CompareLongPhrases(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(Compare(LongFirst, LongSecond, PhrasesMode));
}
BENCHMARK(BM_CompareLongPhrases);

void BM_InterlaceLongPhrases_Recursive(benchmark::State& state)
{
    bool gaveUp = false;
    for (auto _ : state) {
        TRecursiveInterlace search(LongFirst, LongSecond, PhrasesMode);
        benchmark::DoNotOptimize(search.Match());
        gaveUp = search.GaveUp();
    }
    // 1 when the step budget ran out: the real time is then longer still.
    state.counters["gave_up"] = gaveUp ? 1 : 0;
    state.counters["step_budget"] = static_cast<double>(TRecursiveInterlace::StepBudget);
}
BENCHMARK(BM_InterlaceLongPhrases_Recursive)->Unit(benchmark::kMillisecond);

// Answer strings of 5 to 40 characters built from made-up words, with the
// shapes a word list has: phrases, alternatives, notes and bracket groups.
std::vector<std::string> MakeAnswerList(std::size_t count)
{
    std::mt19937 random(12345u);
    const std::string consonants = "bcdfghklmnprstvwz";
    const std::string vowels = "aeiouy";
    auto pick = [&](const std::string& from) { return from[random() % from.size()]; };
    auto word = [&] {
        std::string w;
        const int syllables = 1 + static_cast<int>(random() % 3);
        for (int s = 0; s < syllables; ++s) {
            w += pick(consonants);
            w += pick(vowels);
            if (random() % 3 == 0) w += pick(consonants);
        }
        return w;
    };
    std::vector<std::string> list;
    list.reserve(count);
    while (list.size() < count) {
        std::string text = word();
        const int words = static_cast<int>(random() % 4);
        for (int k = 0; k < words; ++k) {
            switch (random() % 8) {
            case 0: text += ", "; break;
            case 1: text += "; "; break;
            default: text += ' '; break;
            }
            text += word();
        }
        switch (random() % 10) {
        case 0: text += " (" + word() + ")"; break;
        case 1: text = "[" + word() + "] " + text; break;
        default: break;
        }
        if (text.size() >= 5 && text.size() <= 40) list.push_back(std::move(text));
    }
    return list;
}

const std::vector<std::string>& AnswerList()
{
    static const std::vector<std::string> list = MakeAnswerList(100000);
    return list;
}

// What a user types for F8: an answer of the list with one letter wrong, of
// one, three and more words, one with a note, and a short start of a word.
std::string Mistype(std::string text)
{
    std::size_t at = text.size() / 2;
    while (at + 1 < text.size() && (text[at] < 'a' || text[at] > 'z')) ++at;  // not a blank
    text[at] = text[at] == 'e' ? 'a' : 'e';
    return text;
}

const std::vector<std::string>& TypedTexts()
{
    static const std::vector<std::string> typed = [] {
        const auto& list = AnswerList();
        auto words = [](const std::string& s) { return std::count(s.begin(), s.end(), ' ') + 1; };
        auto plain = [](const std::string& s) { return s.find_first_of(",;[(") == std::string::npos; };
        auto first = [&](long wordCount, std::size_t minLength) {
            return *std::find_if(list.begin(), list.end(), [&](const std::string& s) {
                return plain(s) && words(s) == wordCount && s.size() >= minLength;
            });
        };
        auto withNote =
            *std::find_if(list.begin(), list.end(), [](const std::string& s) { return s.back() == ')'; });
        return std::vector<std::string>{
            Mistype(first(1, 6)), Mistype(first(3, 0)), Mistype(first(4, 30)), Mistype(withNote), "ba",
        };
    }();
    return typed;
}

void BM_SearchF8_100000(benchmark::State& state)
{
    const auto& list = AnswerList();
    const std::string& typed = TypedTexts()[state.range(0)];
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& entry : list) found += Compare(entry.c_str(), typed.c_str(), PhrasesMode);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(typed);
    state.counters["found"] = static_cast<double>(found);
}

// The fastest of several runs is the figure least disturbed by other work on
// the machine; the goal is a search under 20 ms.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// Each typed text, the fastest of five runs.
void FastestOfFive(benchmark::internal::Benchmark* search)
{
    search->DenseRange(0, 4)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ComputeStatistics("min", Fastest)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_SearchF8_100000)->Apply(FastestOfFive);

// The same search over a Russian table, stored in Windows-1251 and in UTF-8:
// every letter of the made-up words becomes a Cyrillic one. The UTF-8 table
// is compared letter by letter, and its search is to take at most 1.5 times
// as long as the single-byte one.
std::string Cyrillic(const std::string& text, bool utf8)
{
    // а б в г д е ж з и к л м н о п р с т у ф х ц ч ш щ ы, in Windows-1251.
    static const unsigned char letters[26] = {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8,
                                              0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2,
                                              0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFB};
    std::string out;
    for (const char c : text) {
        if (c < 'a' || c > 'z') {
            out += c;
            continue;
        }
        const unsigned char b = letters[c - 'a'];
        if (!utf8) {
            out += static_cast<char>(b);
            continue;
        }
        // Windows-1251 0xE0..0xFF is U+0430..U+044F.
        const unsigned code = 0x430 + (b - 0xE0);
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

const std::vector<std::string>& CyrillicList(bool utf8)
{
    static const auto make = [](bool u) {
        std::vector<std::string> list;
        for (const std::string& text : AnswerList()) list.push_back(Cyrillic(text, u));
        return list;
    };
    static const std::vector<std::string> single = make(false);
    static const std::vector<std::string> letters = make(true);
    return utf8 ? letters : single;
}

// As the answer box searches, the typed text is read once per search; the
// overload of two plain texts, which callers that keep no typed text
// between comparisons use, reads both texts each time.
void SearchF8Cyrillic(benchmark::State& state, bool utf8, bool typedOnce)
{
    TTextForm form;
    form.Utf8 = utf8;
    if (!utf8)
        for (unsigned b = 0xC0; b < 0x100; ++b) form.Letters.set(b);
    const auto& list = CyrillicList(utf8);
    const std::string typed = Cyrillic(TypedTexts()[state.range(0)], utf8);
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        if (typedOnce) {
            const TTypedText text(typed.c_str(), form);
            for (const std::string& entry : list) found += Compare(entry.c_str(), text, PhrasesMode, form);
        } else {
            for (const std::string& entry : list)
                found += Compare(entry.c_str(), typed.c_str(), PhrasesMode, form);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(TypedTexts()[state.range(0)]);
    state.counters["found"] = static_cast<double>(found);
}

void BM_SearchF8_100000_Windows1251(benchmark::State& state) { SearchF8Cyrillic(state, false, true); }
void BM_SearchF8_100000_Utf8(benchmark::State& state) { SearchF8Cyrillic(state, true, true); }
void BM_SearchF8_100000_TwoTexts_Windows1251(benchmark::State& state)
{
    SearchF8Cyrillic(state, false, false);
}
void BM_SearchF8_100000_TwoTexts_Utf8(benchmark::State& state) { SearchF8Cyrillic(state, true, false); }

BENCHMARK(BM_SearchF8_100000_Windows1251)->Apply(FastestOfFive);
BENCHMARK(BM_SearchF8_100000_Utf8)->Apply(FastestOfFive);
BENCHMARK(BM_SearchF8_100000_TwoTexts_Windows1251)->Apply(FastestOfFive);
BENCHMARK(BM_SearchF8_100000_TwoTexts_Utf8)->Apply(FastestOfFive);

// The subsequence test alone over the same list, whole texts, both ways. One
// context serves the whole list here, so that neither side pays for reading
// the clock and the two methods are set against each other alone.
void BM_SearchInterlaceOnly_BitParallel(benchmark::State& state)
{
    const auto& list = AnswerList();
    const std::string& typed = TypedTexts()[state.range(0)];
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        TCompareContext context(PhrasesMode);
        for (const std::string& entry : list) found += InterlaceMatch(context, entry, typed);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(typed);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchInterlaceOnly_BitParallel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_SearchInterlaceOnly_Recursive(benchmark::State& state)
{
    const auto& list = AnswerList();
    const std::string& typed = TypedTexts()[state.range(0)];
    std::size_t found = 0;
    std::size_t gaveUp = 0;
    for (auto _ : state) {
        found = 0;
        gaveUp = 0;
        for (const std::string& entry : list) {
            TRecursiveInterlace search(entry, typed, PhrasesMode);
            found += search.Match();
            gaveUp += search.GaveUp();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(typed);
    state.counters["found"] = static_cast<double>(found);
    state.counters["gave_up"] = static_cast<double>(gaveUp);
}
BENCHMARK(BM_SearchInterlaceOnly_Recursive)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
