#include "database/dbfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "database/daynumber.h"
#include "database/dbfheader.h"
#include "database/fileio.h"
#include "database/recordlayout.h"
#include "database/tablecodepage.h"
#include "options/options.h"
#include "platform/profile.h"
#include "platform/replacefile.h"
#include "platform/translatable.h"

unsigned AnswerTextSize = 1;

namespace {

// Field names as they are compared: exactly the first 10 bytes of the
// descriptor's 11-byte name, NUL-padded. So TRANSCRIPTS still matches
// TRANSCRIPT, while a name padded with spaces does not match.
constexpr char PartName[10] = {'P', 'A', 'R', 'T'};
constexpr char TranscriptName[10] = {'T', 'R', 'A', 'N', 'S', 'C', 'R', 'I', 'P', 'T'};
constexpr char ThirdName[10] = {'T', 'H', 'I', 'R', 'D', 'L', 'A', 'N', 'G'};
constexpr char LastChangeName[10] = {'L', 'A', 'S', 'T', 'C', 'H', 'A', 'N', 'G', 'E'};
constexpr char CountName[10] = {'C', 'O', 'U', 'N', 'T'};

constexpr const char* NoRecords = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "There are no records in the database.\r\nPlease add some records and try again.");
constexpr const char* LengthsDiffer = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "Incorrect database file structure.\r\nTranslation fields' lengths are not the same.\r\n"
               "Please rebuild the database.");
constexpr const char* NoLastChange = VERBILO_TRANSLATE_NOOP(
    "TDBFile",
    "Incorrect database file structure.\r\nLASTCHANGE field not found.\r\nPlease rebuild the database.");
constexpr const char* NoCount = VERBILO_TRANSLATE_NOOP(
    "TDBFile",
    "Incorrect database file structure.\r\nCOUNT field not found.\r\nPlease rebuild the database.");
constexpr const char* BadSize = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "Database size or header is incorrect.\r\nPlease rebuild the database.");
constexpr const char* TooFewFields = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "Incorrect database file structure.\r\nThe word, LASTCHANGE and COUNT fields are required.\r\n"
               "Please rebuild the database.");
constexpr const char* NoTranslation = VERBILO_TRANSLATE_NOOP(
    "TDBFile",
    "Incorrect database file structure.\r\nTranslation field not found.\r\nPlease rebuild the database.");
constexpr const char* BadLastChangeWidth = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "Incorrect database file structure.\r\nLASTCHANGE field must be 8 characters wide.\r\n"
               "Please rebuild the database.");
constexpr const char* BadCountWidth = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "Incorrect database file structure.\r\nCOUNT field must be 2 characters wide.\r\n"
               "Please rebuild the database.");
constexpr const char* BadRecordLength = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "Incorrect database file structure.\r\nRecord length does not match the fields.\r\n"
               "Please rebuild the database.");

constexpr const char* NotATable = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "The database file is not a dBASE table.\r\nPlease specify the correct path.");
constexpr const char* NotCharacter = VERBILO_TRANSLATE_NOOP(
    "TDBFile", "Incorrect database file structure.\r\nThe translation fields must be character fields.\r\n"
               "Please rebuild the database.");

// The first header byte of the dBASE and FoxPro tables this program reads:
// dBASE III (also dBASE IV and Clipper without memo), the same with a memo
// file (dBASE III, dBASE IV), FoxBASE, FoxPro with memo, and Visual FoxPro.
// All of them describe their fields in 32-byte blocks ended by 0x0D.
constexpr unsigned char ReadableVersions[] = {0x03, 0x83, 0x8B, 0xFB, 0xF5, 0x30, 0x31, 0x32};

// Field types whose bytes are text that can be typed: character, numeric,
// float, date and logical. Memo, general, binary and the Visual FoxPro
// binary types hold block numbers or raw bytes.
bool IsTextType(char type) { return std::strchr("CNFDL", type) != nullptr && type != '\0'; }

bool Is(const char (&name)[10], const char* descriptorName)
{
    return std::memcmp(name, descriptorName, sizeof name) == 0;
}

}  // namespace

TDBFile::TDBFile(TOptions& options, TDBHost& host, TDBClock clock)
    : Options(&options), Host(&host), Clock(std::move(clock))
{
    TodayDate = Clock.Today();
    TodayNumber = DayNumber(TodayDate);
    // Shift is looked at before the table is touched, so holding it always
    // brings up the Options dialog first; its Cancel ends with no table.
    for (;;) {
        if (!Host->ShiftDown() && Open()) break;
        if (Host->RunOptionsDialog(*Options) != 1) break;
    }
}

TDBFile::~TDBFile()
{
    if (IsOpen()) Close();
}

int TDBFile::ReportProblem(const std::string& text)
{
    if (IsOpen()) {
        ::close(FileHandle);
        FileHandle = -1;
    }
    Host->ShowProblem(text);
    return 0;
}

void TDBFile::Close()
{
    Entry.Word.clear();
    Entry.Part.clear();
    Entry.Transcript.clear();
    Entry.ThirdWord.clear();
    Entry.Translations.clear();
    Entry.Buffer.clear();
    if (IsOpen()) ::close(FileHandle);
    FileHandle = -1;
}

bool TDBFile::ReadDescriptor(std::uint32_t index, TDescriptor& descriptor)
{
    // Only the descriptors before the terminator are fields.
    if (index >= TableLayout.FieldCount) {
        ReportProblem(TooFewFields);
        return false;
    }
    const std::uint64_t offset = DbfHeader::Size + std::uint64_t(index) * DbfDescriptor::Size;
    unsigned char block[DbfDescriptor::Size];
    if (ReadAt(FileHandle, block, sizeof block, offset) != sizeof block) {
        ReportProblem(BadSize);
        return false;
    }
    std::memcpy(descriptor.Name, block + DbfDescriptor::Name, sizeof descriptor.Name);
    descriptor.Type = static_cast<char>(block[DbfDescriptor::Type]);
    descriptor.Length = LittleEndian16(block + DbfDescriptor::Length);
    const char* name = descriptor.Name;
    TableLayout.FieldNames.emplace_back(name, std::find(name, name + sizeof descriptor.Name, '\0'));
    return true;
}

bool TDBFile::CountFields(unsigned char version)
{
    const bool visualFoxPro = version == 0x30 || version == 0x31 || version == 0x32;
    // The header length alone does not give the field count: FoxPro and
    // Visual FoxPro keep more bytes between the descriptors and the records.
    // Visual FoxPro marks the fields it keeps for itself (_NullFlags, which
    // says which nullable fields hold NULL) as system fields and puts them
    // after the fields one can see, at the end of the record: they are no
    // fields of the word table.
    TableLayout.FieldCount = 0;
    TableLayout.HiddenLength = 0;
    std::uint32_t seen = 0;
    for (std::uint64_t offset = DbfHeader::Size; offset < TableLayout.HeaderLength;
         offset += DbfDescriptor::Size) {
        unsigned char first = 0;
        if (ReadAt(FileHandle, &first, 1, offset) != 1) break;
        if (first == DbfTerminator) return true;
        // A descriptor must lie in the header in full.
        if (offset + DbfDescriptor::Size > TableLayout.HeaderLength) break;
        ++seen;
        unsigned char block[DbfDescriptor::Size];
        if (visualFoxPro && ReadAt(FileHandle, block, sizeof block, offset) == sizeof block &&
            (block[DbfDescriptor::Flags] & DbfDescriptor::SystemField)) {
            TableLayout.HiddenLength += block[DbfDescriptor::Length];
            continue;
        }
        // A field after a system field: the system fields are not all at the
        // end, and the record is read with all of them as fields.
        if (TableLayout.HiddenLength != 0) {
            TableLayout.HiddenLength = 0;
            TableLayout.FieldCount = seen;
            continue;
        }
        ++TableLayout.FieldCount;
    }
    TableLayout.HiddenLength = 0;
    ReportProblem(BadSize);
    return false;
}

int TDBFile::Open()
{
    TablePath = Options->DatabasePath();
    // Not blocking on open: a pipe at the table's path would wait for ever.
    FileHandle = ::open(TablePath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (FileHandle == -1) {
        // No settings file either: this is the first start, and the Options
        // dialog that follows says everything a message could.
        if (!FileExists(Options->IniFile.FileName.Text)) return 0;
        return ReportProblem(CannotOpenMessage);
    }
    // Only a regular file holds a table (a pipe or a device would be read
    // for ever, or yield bytes that are no table).
    struct stat kind {};
    if (::fstat(FileHandle, &kind) != 0 || !S_ISREG(kind.st_mode)) return ReportProblem(NotATable);
    ::fcntl(FileHandle, F_SETFL, ::fcntl(FileHandle, F_GETFL) & ~O_NONBLOCK);
    // What an earlier replacement of the table (an import) left behind
    // when it was killed.
    RemoveStaleTemporaries(TablePath);

    unsigned char header[DbfHeader::Size];
    const std::size_t headerRead = ReadAt(FileHandle, header, sizeof header, 0);
    if (headerRead == 0 || std::find(std::begin(ReadableVersions), std::end(ReadableVersions),
                                     header[DbfHeader::Version]) == std::end(ReadableVersions))
        return ReportProblem(NotATable);
    if (headerRead != sizeof header) return ReportProblem(BadSize);
    TableLayout.FieldNames.clear();
    TableLayout.HeaderLength = LittleEndian16(header + DbfHeader::HeaderLength);
    TableLayout.RecordLength = LittleEndian16(header + DbfHeader::RecordLength);
    // All 32 bits of the count: a table of more than 65535 records is
    // drilled whole.
    TableLayout.RecordCount = LittleEndian32(header + DbfHeader::RecordCount);
    TableLayout.LanguageDriver = header[DbfHeader::LanguageDriver];
    if (TableLayout.RecordCount == 0 && !Host->AcceptsEmptyTable()) return ReportProblem(NoRecords);
    if (!CountFields(header[DbfHeader::Version])) return 0;
    // The word, the two bookkeeping fields and the optional ones are among
    // the fields; the rest are translations.
    std::int64_t translations = std::int64_t(TableLayout.FieldCount) - 3;
    if (translations < 0) return ReportProblem(TooFewFields);

    TableLayout.PartLength = TableLayout.TranscriptLength = TableLayout.ThirdLength = 0;
    std::uint32_t index = 0;
    TDescriptor descriptor;
    if (!ReadDescriptor(index++, descriptor)) return 0;
    TableLayout.WordLength = descriptor.Length;
    std::uint32_t fieldsLength = TableLayout.WordLength;

    // The optional fields are recognised only in this order, each on the
    // descriptor after the previous one that matched.
    struct TOptional {
        const char (&Name)[10];
        int& Flag;
        std::uint32_t& Length;
    };
    const TOptional optionals[] = {{PartName, Options->PartOfSpeech, TableLayout.PartLength},
                                   {TranscriptName, Options->Transcription, TableLayout.TranscriptLength},
                                   {ThirdName, Options->ThirdLanguage, TableLayout.ThirdLength}};
    if (!ReadDescriptor(index++, descriptor)) return 0;
    for (const TOptional& optional : optionals) {
        optional.Flag = Is(optional.Name, descriptor.Name) ? 1 : 0;
        if (!optional.Flag) continue;
        optional.Length = descriptor.Length;
        fieldsLength += descriptor.Length;
        --translations;
        if (translations < 0) return ReportProblem(TooFewFields);
        if (!ReadDescriptor(index++, descriptor)) return 0;
    }
    // The bookkeeping fields would be taken for translations, and the table
    // refused for a LASTCHANGE field that is there. When LASTCHANGE follows
    // the word (and optional fields) at once, what is missing is plain.
    if (translations < 1)
        return ReportProblem(Is(LastChangeName, descriptor.Name) ? NoTranslation : TooFewFields);
    TableLayout.TranslationCount = static_cast<std::uint32_t>(translations);

    TableLayout.TranslationLength = descriptor.Length;
    // A memo's block number or a binary field's bytes would become answers.
    if (TableLayout.TranslationCount > 0 && !IsTextType(descriptor.Type)) return ReportProblem(NotCharacter);
    if (!ReadDescriptor(index++, descriptor)) return 0;
    for (std::uint32_t i = 1; i < TableLayout.TranslationCount; ++i) {
        if (descriptor.Length != TableLayout.TranslationLength) return ReportProblem(LengthsDiffer);
        if (!IsTextType(descriptor.Type)) return ReportProblem(NotCharacter);
        if (!ReadDescriptor(index++, descriptor)) return 0;
    }
    fieldsLength += TableLayout.TranslationCount * TableLayout.TranslationLength;
    AnswerTextSize = TableLayout.TranslationLength + 1;

    if (!Is(LastChangeName, descriptor.Name)) return ReportProblem(NoLastChange);
    const std::uint32_t lastChangeLength = descriptor.Length;
    if (!ReadDescriptor(index++, descriptor)) return 0;
    if (!Is(CountName, descriptor.Name)) return ReportProblem(NoCount);
    // Fields of other widths would be read out of step and written over
    // their neighbours.
    if (lastChangeLength != LastChangeWidth) return ReportProblem(BadLastChangeWidth);
    if (descriptor.Length != CountWidth) return ReportProblem(BadCountWidth);
    if (std::uint64_t(1) + fieldsLength + LastChangeWidth + CountWidth + TableLayout.HiddenLength !=
        TableLayout.RecordLength)
        return ReportProblem(BadRecordLength);

    // Counted from HeaderLength, where the records start, not from the end
    // of the descriptors: the last record must be in the file in full.
    struct stat status {};
    if (::fstat(FileHandle, &status) != 0 ||
        std::uint64_t(status.st_size) <
            TableLayout.HeaderLength + std::uint64_t(TableLayout.RecordCount) * TableLayout.RecordLength)
        return ReportProblem(BadSize);

    Entry.Word.reserve(TableLayout.WordLength);
    Entry.Translations.assign(TableLayout.TranslationCount, std::string());
    for (std::string& translation : Entry.Translations) translation.reserve(TableLayout.TranslationLength);
    Entry.Buffer.assign(TableLayout.RecordLength, ' ');
    TableLayout.TranslationsOffset =
        1 + fieldsLength - TableLayout.TranslationCount * TableLayout.TranslationLength;
    TableLayout.QuestionSize = TableLayout.WordLength + 19 +
                               (Options->PartOfSpeech ? TableLayout.PartLength : 0) +
                               (Options->Transcription ? TableLayout.TranscriptLength : 0) +
                               (Options->ThirdLanguage ? TableLayout.ThirdLength : 0);
    // Decided here, once, from the file actually opened: a relative or "~/"
    // name finds its .cpg beside the table, wherever the program started.
    TableLayout.CodePage = DecideTableCodePage(Options->CodePage.Text, TablePath, TableLayout.LanguageDriver);
    if (const std::string unreadable = UnreadableCodePageMessage(TableLayout.CodePage); !unreadable.empty())
        return ReportProblem(unreadable);
    if (!RememberTable()) return ReportProblem(BadSize);
    if (!Host->WantsScan()) return 1;
    return Scan();
}

int TDBFile::Scan()
{
    Host->TableChecked(TableLayout.CodePage);
    Host->BeginWait();
    Pool.DueCount = 0;
    Pool.AnswersPending = Host->DefersAnswerList();
    if (!Pool.AnswersPending) ReserveAnswers();
    ScanRecords();
    // The room reserved beyond what the due records filled was never
    // touched, so it takes no memory; copying the list to fit would cost
    // more than the whole scan.
    Entry.Position = RecordOffset(TableLayout.RecordCount);
    Host->EndWait();
    return 1;
}

void TDBFile::ReserveAnswers()
{
    // Room for every translation the table holds, taken at once: the list
    // is never copied while it grows, and the memory system backs only the
    // part that due records fill. (Each of those translations has at least
    // one byte in the file, so this stays in proportion to the file.)
    // Without that much address space the list grows as it goes.
    try {
        if (TableLayout.TranslationLength > 0)
            Pool.AnswerList.reserve(std::size_t(TableLayout.RecordCount) * TableLayout.TranslationCount,
                                    std::size_t(TableLayout.RecordCount) * TableLayout.TranslationCount *
                                        TableLayout.TranslationLength);
    } catch (const std::exception&) {
    }
}
