#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/answerlist.h"
#include "database/recordlayout.h"
#include "platform/codepage.h"

// The open word table's state in its three parts: what it is (read once at
// open), the entry being asked, and the pool the drill draws from. TDBFile
// holds one of each and shows them through its accessors.

// What the header and the field descriptors say, read once at open and the
// same until the table is opened again.
struct TDBLayout {
    std::uint32_t HeaderLength = 0;
    std::uint32_t RecordLength = 0;
    std::uint32_t RecordCount = 0;
    // Descriptors before the terminator: the table's true field list, also
    // where the header holds more after them (Visual FoxPro).
    std::uint32_t FieldCount = 0;
    // Their names: the first 10 bytes up to a NUL.
    std::vector<std::string> FieldNames;
    std::uint32_t WordLength = 0;
    std::uint32_t PartLength = 0;
    std::uint32_t TranscriptLength = 0;
    std::uint32_t TranslationLength = 0;
    std::uint32_t ThirdLength = 0;
    std::uint32_t TranslationCount = 0;
    // Offset of the first translation field in a record.
    std::uint32_t TranslationsOffset = 0;
    // A buffer that holds the question text of any record.
    std::uint32_t QuestionSize = 0;
    // Header byte 29, the dBASE language driver: names the table's code page.
    std::uint8_t LanguageDriver = 0;
    // The code page the table's text is read in, decided once at open.
    TCodePageChoice CodePage;
    // Bytes of the hidden fields that Visual FoxPro keeps after the last
    // field one can see (_NullFlags): they end every record, after COUNT.
    std::uint32_t HiddenLength = 0;

    // Where LASTCHANGE starts in a record; COUNT follows it.
    std::uint32_t BookkeepingOffset() const { return RecordLength - HiddenLength - BookkeepingWidth; }

    std::uint64_t RecordOffset(std::uint32_t record) const
    {
        return HeaderLength + std::uint64_t(record) * RecordLength;
    }
};

// The record being asked: where it is and its fields as last read.
struct TCurrentEntry {
    // Record number from 0; all ones until the first choice.
    std::uint32_t Index = UINT32_MAX;
    char Deleted = ' ';
    std::uint32_t Count = 0;
    std::string Word, Part, Transcript, ThirdWord;
    std::vector<std::string> Translations;
    // The file position that ReadRecord reads from.
    std::uint64_t Position = 0;
    std::vector<char> Buffer;
    // The bytes of the record the texts were last decoded from (the
    // question's), so that an answer is written only where they still stand.
    std::vector<char> Asked;
};

// What the drill draws from: how many records are due and their answers.
struct TPoolState {
    std::uint32_t DueCount = 0;
    TAnswerList AnswerList;
    std::uint32_t WidestTranslation = 0;
    std::uint32_t DedupPosition = 0;
    // The scan left the answer list for CollectAnswerList.
    bool AnswersPending = false;
};
