#include <algorithm>
#include <cstdio>
#include <cstring>

#include "database/daynumber.h"
#include "database/dbfile.h"
#include "database/fileio.h"
#include "database/seqreader.h"
#include "options/options.h"

namespace {

// The number at the start of a fixed-width group, read the way atol reads
// text: leading blanks skipped, an optional sign, digits up to the first
// other character; a blank group is 0.
long GroupNumber(const char* text, std::size_t width)
{
    std::size_t i = 0;
    while (i < width && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < width && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < width && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// LASTCHANGE and COUNT are the last ten characters of every record.
constexpr std::uint32_t BookkeepingWidth = 10;

}  // namespace

void TDBFile::TrimRight(char* buffer, unsigned length)
{
    for (unsigned i = length; i-- > 0 && buffer[i] == ' ';) buffer[i] = '\0';
}

std::uint32_t TDBFile::ReadRecord()
{
    const std::size_t got = IsOpen() ? ReadAt(File, RecordBuffer.data(), RecordLength, Position) : 0;
    Position += RecordLength;
    return DecodeRecord(got, true);
}

std::uint32_t TDBFile::ReadBuffered(TSequentialReader& reader, bool texts)
{
    std::size_t got = 0;
    const char* bytes = reader.Next(RecordLength, got);
    std::memcpy(RecordBuffer.data(), bytes, got);
    Position += RecordLength;
    return DecodeRecord(got, texts);
}

std::uint32_t TDBFile::DecodeRecord(std::size_t got, bool texts)
{
    if (got < RecordLength || RecordLength < 1 + BookkeepingWidth) {
        // The file ends inside this record (another program cut it short):
        // it counts as a deleted record with empty fields, never as the
        // record read before it.
        Deleted = '\0';
        Count = 0;
        Word.clear();
        Part.clear();
        Transcript.clear();
        ThirdWord.clear();
        for (std::string& translation : Translations) translation.clear();
        return 0;
    }
    const char* record = RecordBuffer.data();
    Deleted = record[0];
    const char* date = record + RecordLength - BookkeepingWidth;
    const std::uint32_t dateNumber =
        DayNumber(GroupNumber(date, 4), GroupNumber(date + 4, 2), GroupNumber(date + 6, 2));
    Count = static_cast<std::uint32_t>(GroupNumber(date + 8, 2));
    if (texts) DecodeTexts();
    // Unsigned on purpose: a date after today gives a very large age.
    return TodayNumber - dateNumber;
}

void TDBFile::DecodeTexts()
{
    char* field = RecordBuffer.data() + 1;
    const auto take = [&field](std::string& text, std::uint32_t length) {
        TrimRight(field, length);
        text.assign(field, strnlen(field, length));
        field += length;
    };
    take(Word, WordLength);
    if (Options->PartOfSpeech) take(Part, PartLength);
    if (Options->Transcription) take(Transcript, TranscriptLength);
    if (Options->ThirdLanguage) take(ThirdWord, ThirdLength);
    for (std::string& translation : Translations) take(translation, TranslationLength);
}

int TDBFile::IsDue(std::uint32_t age) const
{
    if (Deleted != ' ') return 0;
    if (Count >= Options->MaximumCount) return 0;
    for (const TAge& rule : Options->Ages)
        if (Count >= rule.Count && age < rule.Days) return 0;
    return 1;
}

void TDBFile::ShowWriteProblem()
{
    // Once per table: the drill goes on, and one message says it all.
    if (WriteProblemShown) return;
    WriteProblemShown = true;
    Host->ShowProblem("Cannot save the answer in the database file.\r\n"
                      "The results of this session are not being recorded.\r\n"
                      "Please check that the file can be written.");
}

int TDBFile::WriteBack(int correct)
{
    // A wrong answer on a word whose COUNT is already 0 leaves the COUNT
    // characters as they were (blank for a word never drilled).
    const bool writeCount = correct || Count != 0;
    // COUNT has two characters; the settings keep the maximum at 99.
    Count = correct ? std::min<std::uint32_t>(Count + 1, TOptions::MaximumCountLimit) : 0;

    bool written = false;
    if (IsOpen() && Current < RecordCount) {
        const std::chrono::year_month_day now = Clock.Today();
        const unsigned year = static_cast<unsigned>(std::clamp(int(now.year()), 0, 9999));
        char bytes[64];
        std::snprintf(bytes, sizeof bytes, "%4u%02u%02u%2u", year, unsigned(now.month()),
                      unsigned(now.day()), unsigned(Count));
        // Straight to the file at the record's own place, so that a program
        // killed after an answer has lost nothing; no other byte is touched.
        const std::uint64_t offset = RecordOffset(Current) + RecordLength - BookkeepingWidth;
        written = WriteAt(File, bytes, writeCount ? BookkeepingWidth : 8, offset);
    }
    if (!written) ShowWriteProblem();

    const int due = IsDue(0);
    if (!due && DueCount > 0) --DueCount;
    return written ? due : -1;
}
