// Random runs of adds, edits, deletes, undeletes and resets through the
// word editor's core give the table that python3-dbf makes of the same run
// on a copy, in each code page; and every other reader still reads it.

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "database/recordeditor.h"
#include "dbtest.h"
#include "readers.h"

namespace {

using testsupport::ReadTable;
using testsupport::TRow;

constexpr const char* Fields = "WORD C(12); T1 C(10); T2 C(10); LASTCHANGE D; COUNT N(2,0)";
constexpr std::size_t Widths[] = {12, 10, 10};
constexpr const char* Names[] = {"word", "t1", "t2"};

struct TCodePageCase {
    const char* Name;
    // python3-dbf's name of it, and the characters the texts are made of.
    const char* Python;
    std::vector<std::string> Letters;
};

const TCodePageCase Cases[] = {
    {"Windows1251", "cp1251", {"д", "о", "м", "Ж", "ё", "Ё", "щ", "a", "b", " ", "-", "№"}},
    {"Windows1252", "cp1252", {"ä", "Ö", "ß", "é", "ñ", "œ", "€", "x", "Y", " ", "'"}},
    {"Utf8", "utf8", {"д", "ом", "ä", "€", "漢", "字", "😀", "z", " ", "ß"}},
};

std::string Hex(const std::string& bytes)
{
    std::string out;
    char digits[3];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

class RecordEditorProperty : public TDbTest, public ::testing::WithParamInterface<TCodePageCase> {
protected:
    // A text of at most `width` bytes in the table's code page, and its
    // UTF-8 form for the script.
    std::pair<std::string, std::string> Text(std::mt19937& random, std::size_t width)
    {
        const TCodePageCase& page = GetParam();
        std::string utf8, bytes;
        const std::size_t letters = std::uniform_int_distribution<std::size_t>(0, width)(random);
        for (std::size_t i = 0; i < letters; ++i) {
            const std::string& letter = page.Letters[random() % page.Letters.size()];
            const std::string stored =
                std::string(page.Python) == "utf8" ? letter : testsupport::Encode(letter, page.Python);
            if (bytes.size() + stored.size() > width) break;
            utf8 += letter;
            bytes += stored;
        }
        // dBASE keeps no trailing blanks: both sides would drop them.
        while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back(), utf8.pop_back();
        return {bytes, utf8};
    }
};

TEST_P(RecordEditorProperty, TheSameTableAsPythonDbfMakesOfTheSameRun)
{
    const TCodePageCase& page = GetParam();
    std::vector<TRow> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({{"w" + std::to_string(i), "t" + std::to_string(i), "", i % 2 ? "20240301" : "",
                         i % 2 ? std::to_string(i) : ""},
                        i == 4});
    MakeTable(Fields, rows, page.Python);
    if (std::string(page.Python) == "utf8") testsupport::WriteTextFile(Dir.File("words.cpg"), "UTF-8\n");
    const std::string copy = Dir.File("copy.dbf");
    std::filesystem::copy_file(TablePath, copy);

    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        TRecordEditor editor(*Options, Host, Clock);
        ASSERT_TRUE(editor.IsOpen());
        std::ostringstream script;
        script << "cp = table.codepage.name\n"
                  "def text(h):\n    return bytes.fromhex(h).decode(cp)\n";
        for (int step = 0; step < 40; ++step) {
            const std::uint32_t count = editor.RecordCount();
            const std::uint32_t record = std::uint32_t(random() % count);
            using R = TRecordEditor::TResult;
            switch (random() % 6) {
            case 0: {
                std::vector<std::string> texts, utf8;
                for (std::size_t w : Widths) {
                    auto [bytes, shown] = Text(random, w);
                    texts.push_back(bytes);
                    utf8.push_back(Hex(bytes));
                }
                ASSERT_EQ(editor.Add(texts).Result, R::Done);
                script << "table.append((text('" << utf8[0] << "'), text('" << utf8[1] << "'), text('"
                       << utf8[2] << "'), None, None))\n";
                break;
            }
            case 1:
            case 2: {
                const std::size_t field = random() % 3;
                const std::string bytes = Text(random, Widths[field]).first;
                ASSERT_EQ(editor.SetText(record, field, bytes).Result, R::Done);
                script << "with table[" << record << "] as r:\n    r." << Names[field] << " = text('"
                       << Hex(bytes) << "')\n";
                break;
            }
            case 3:
                ASSERT_EQ(editor.Delete(record).Result, R::Done);
                script << "with table[" << record << "] as r:\n    dbf.delete(r)\n";
                break;
            case 4:
                ASSERT_EQ(editor.Undelete(record).Result, R::Done);
                script << "with table[" << record << "] as r:\n    dbf.undelete(r)\n";
                break;
            case 5:
                ASSERT_EQ(editor.ResetProgress(record).Result, R::Done);
                script << "with table[" << record << "] as r:\n    r.lastchange = None\n    r.count = None\n";
                break;
            }
        }
        testsupport::EditTable(copy, script.str());
        const std::vector<TRow> ours = ReadTable(TablePath);
        const std::vector<TRow> theirs = ReadTable(copy);
        ASSERT_EQ(ours.size(), theirs.size());
        for (std::size_t r = 0; r < ours.size(); ++r) {
            EXPECT_EQ(ours[r].Values, theirs[r].Values) << "record " << r;
            EXPECT_EQ(ours[r].Deleted, theirs[r].Deleted) << "record " << r;
        }
        ASSERT_TRUE(Host.Problems.empty());

        // Every reader reads every record (the live ones, where a reader
        // leaves the deleted out).
        std::size_t live = 0;
        for (const TRow& row : ours) live += row.Deleted ? 0 : 1;
        const std::string counts = testsupport::ReaderCounts(TablePath);
        const std::string expected = "gdal=" + std::to_string(live) + " pgdbf=" + std::to_string(live) +
                                     " python3-dbf=" + std::to_string(ours.size()) +
                                     " python3-dbfread=" + std::to_string(live) +
                                     " shapelib=" + std::to_string(ours.size());
        EXPECT_EQ(counts, expected);
        EXPECT_EQ(counts.find("unread"), std::string::npos) << counts;
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, RecordEditorProperty, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
