#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "database/dbhost.h"

class TOptions;

// Text capacity of every answer box: the translation field length + 1.
// Published by the most recent successful structure check of a table.
extern unsigned AnswerTextSize;

// The open word table (a dBASE III file). Scanned once when opened; afterwards
// only the chosen record is read, and only LASTCHANGE and COUNT of the judged
// record are ever written.
class TDBFile {
public:
    // Runs the open loop: Options dialog while Shift is held or the table
    // does not open. Test IsOpen() afterwards.
    TDBFile(TOptions& options, TDBHost& host, TDBClock clock = {});
    ~TDBFile();
    TDBFile(const TDBFile&) = delete;
    TDBFile& operator=(const TDBFile&) = delete;

    bool IsOpen() const { return File != -1; }

    int Open();
    std::uint32_t ReadRecord();
    static void TrimRight(char* buffer, unsigned length);
    int IsDue(std::uint32_t age) const;
    int WriteBack(int correct);
    void Close();
    int ReportProblem(const std::string& text);

    // The record pool.
    void NextEntry();
    void BuildQuestion(char* text, unsigned& wordStart, unsigned& wordLength,
                       unsigned& transcriptLength) const;
    int RemoveDuplicatesStep();

    TOptions* Options;
    std::uint32_t BlockSize = 32;
    char Deleted = ' ';
    std::uint32_t HeaderLength = 0;
    std::uint32_t RecordLength = 0;
    std::uint32_t WordLength = 0;
    std::uint32_t PartLength = 0;
    std::uint32_t TranscriptLength = 0;
    std::uint32_t TranslationLength = 0;
    std::uint32_t ThirdLength = 0;
    std::uint32_t RecordCount = 0;
    std::uint32_t Current = UINT32_MAX;
    int File = -1;
    // The current record's translation fields, trailing blanks removed.
    std::vector<std::string> Translations;
    std::chrono::year_month_day Today;
    // The translations of every record due at open, in file order.
    std::vector<std::string> AnswerList;
    std::uint32_t TranslationCount = 0;
    std::uint32_t Count = 0;
    std::uint32_t QuestionSize = 0;
    std::uint32_t WidestTranslation = 0;
    std::uint32_t DueCount = 0;
    std::string Word, Part, Transcript, ThirdWord;
    std::uint32_t DedupPosition = 0;

private:
    TDBHost* Host;
    TDBClock Clock;
};
