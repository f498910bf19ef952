#include "bench/realtables.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Common Russian words, and syllables for words made up of the same
// letters, so that most translations are distinct as in a real vocabulary.
constexpr std::string_view RussianWords[] = {
    "дом",       "здание",      "собака",      "пёс",        "кошка",      "книга",   "работа",   "дело",
    "время",     "год",         "человек",     "жизнь",      "день",       "рука",    "глаз",     "голова",
    "вода",      "земля",       "город",       "страна",     "дверь",      "окно",    "стол",     "стул",
    "большой",   "маленький",   "новый",       "старый",     "хороший",    "плохой",  "бежать",   "бросать",
    "брать",     "быть",        "бить",        "говорить",   "знать",      "думать",  "видеть",   "хотеть",
    "любить",    "жить",        "деревня",     "берег",      "бумага",     "белый",   "чёрный",   "красный",
    "ребёнок",   "друг",        "брат",        "сестра",     "отец",       "мать",    "небо",     "облако",
    "погода",    "дорога",      "машина",      "поезд",      "самолёт",    "корабль", "больница", "учитель",
    "ученик",    "школа",       "университет", "библиотека", "объявление", "съезд",   "щука",     "ёжик",
    "шуба",      "жёлтый",      "цветок",      "хлеб",       "молоко",     "яблоко",  "груша",    "обещать",
    "объяснять", "возможность", "безопасный",  "обязательно"};
constexpr std::string_view Syllables[] = {
    "ба", "бе", "во", "ва", "го", "да", "де", "жи", "за", "ка", "ко", "ла", "ле", "ли", "ма",
    "мо", "на", "не", "но", "ни", "па", "по", "ра", "ре", "ро", "са", "се", "ст", "та", "те",
    "то", "ти", "ть", "ус", "фа", "хо", "ца", "че", "ша", "щи", "ы",  "эт", "ю",  "я",  "ен",
    "ой", "ый", "ий", "ск", "ов", "ев", "ан", "ин", "ал", "ол", "ёр", "бр", "бл", "об", "ъе"};
constexpr std::string_view EnglishSyllables[] = {"ba",  "ter", "for",  "mo",  "un", "der",  "ship", "ta",
                                                 "ble", "in",  "ex",   "pe",  "ri", "ence", "ous",  "ly",
                                                 "com", "pro", "ment", "ing", "ac", "ti",   "on",   "st"};
// An English sound and its IPA and ASCII transcriptions.
constexpr std::array<std::array<std::string_view, 2>, 16> Sounds = {{{"ə", "e"},
                                                                     {"ɪ", "i"},
                                                                     {"æ", "a"},
                                                                     {"ʃ", "sh"},
                                                                     {"θ", "th"},
                                                                     {"ŋ", "ng"},
                                                                     {"ɔː", "o:"},
                                                                     {"iː", "i:"},
                                                                     {"b", "b"},
                                                                     {"t", "t"},
                                                                     {"d", "d"},
                                                                     {"k", "k"},
                                                                     {"s", "s"},
                                                                     {"m", "m"},
                                                                     {"n", "n"},
                                                                     {"ˈ", "'"}}};

std::string Csv(const std::string& text)
{
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

int RunTool(const std::vector<std::string>& arguments)
{
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start verbilo-db");
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

void WriteWordsCsv(const std::string& path, TRealTable kind, std::uint32_t records)
{
    std::ofstream out(path, std::ios::trunc);
    std::mt19937 random(29);
    const bool latin = kind == TRealTable::RandomLatin;
    const bool ipa = kind == TRealTable::RussianUtf8;
    out << (latin ? "WORD,TRANS1,TRANS2,TRANS3,LASTCHANGE,COUNT\n"
                  : "WORD,TRANSCRIPT,TRANS1,TRANS2,TRANS3,LASTCHANGE,COUNT\n");
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const auto russian = [&] {
        if (random() % 2) return std::string(RussianWords[random() % std::size(RussianWords)]);
        std::string word;
        for (unsigned n = 2 + random() % 4; n > 0; --n) word += Syllables[random() % std::size(Syllables)];
        return word;
    };
    for (std::uint32_t r = 0; r < records; ++r) {
        std::string word, transcript = "[";
        for (unsigned n = 1 + random() % 3; n > 0; --n) {
            word += EnglishSyllables[random() % std::size(EnglishSyllables)];
            for (unsigned s = 1 + random() % 3; s > 0; --s)
                transcript += Sounds[random() % Sounds.size()][ipa ? 0 : 1];
        }
        transcript += "]";
        out << word;
        if (!latin) out << "," << Csv(transcript);
        const unsigned translations = latin ? 3 : 1 + random() % 3;
        for (unsigned t = 0; t < 3; ++t) {
            std::string text;
            if (t < translations && latin) {
                for (int i = 0; i < 24; ++i) text += char('a' + random() % 26);
            } else if (t < translations) {
                text = russian();
                if (random() % 4 == 0) text += (random() % 2 ? ", " : " ") + russian();
            }
            out << "," << Csv(text);
        }
        if (random() % 2) {
            out << ",,\n";
        } else {
            const std::chrono::year_month_day date{today - std::chrono::days(random() % 90)};
            char line[32];
            std::snprintf(line, sizeof line, ",%04d-%02u-%02u,%u\n", int(date.year()), unsigned(date.month()),
                          unsigned(date.day()), unsigned(1 + random() % 10));
            out << line;
        }
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

void MakeRealTable(const std::string& tool, const std::string& table, TRealTable kind, std::uint32_t records)
{
    const std::string csv = table + ".csv";
    WriteWordsCsv(csv, kind, records);
    const char* codepage = kind == TRealTable::RussianUtf8 ? "65001" : "1251";
    const int status = RunTool({tool, "import", csv, table, "--codepage", codepage, "--force"});
    std::remove(csv.c_str());
    if (status != 0) throw std::runtime_error("verbilo-db import failed for " + table);
}

std::string SettingsText(const std::string& table)
{
    return "[Database]\nFile Name=" + table +
           "\nMaximum Count=10\n[Ages]\nAges=5\nAge0=1:1\nAge1=2:3\nAge2=3:7\nAge3=4:14\nAge4=5:30\n";
}
