// [Drill] Yo As Ye: ё and Ё judge as е and Е, exactly (right at once, not
// "nearly right"), in a Windows-1251 table by python3-dbf and a UTF-8 table by
// GDAL alike; without the key they stay two letters.

#include <cstdlib>
#include <filesystem>

#include "tests/ui/uitest.h"

namespace {

class YoAsYe : public TDrillTest {
protected:
    void MakeTable(bool utf8, const std::string& drillLines)
    {
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
            std::filesystem::remove_all(entry.path());
        if (utf8) {
            // "house": дом, жильё; "cat" resting.
            const std::string command = std::string(VERBILO_PYTHON) + " " + VERBILO_SOURCE_DIR +
                                        "/tests/support/writer_tables.py make gdal-utf8 " + Dir.Path();
            ASSERT_EQ(std::system(command.c_str()), 0);
            testsupport::WriteTextFile(Ini,
                                       "[Database]\nFile Name=" + Table + "\nMaximum Count=3\n" + drillLines);
        } else {
            // python3-dbf is given the bytes: дом, жильё in Windows-1251.
            MakeFiles(TwoFields, {{{"house", "\xE4\xEE\xEC", "\xE6\xE8\xEB\xFC\xB8", "", ""}}}, "",
                      drillLines);
        }
    }
    void Ready() { Key(0, Qt::Key_Return, Qt::ControlModifier); }
};

TEST_F(YoAsYe, YeForYoIsRightWithTheKeyAndNearlyRightWithout)
{
    for (const bool utf8 : {false, true})
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(utf8 ? "UTF-8" : "Windows-1251") + (on ? ", Yo As Ye=1" : ", no key"));
            MakeTable(utf8, on ? "[Drill]\nYo As Ye=1\n" : "");
            TMessageWatcher watcher;
            TOptionsCanceller canceller;
            ASSERT_NO_THROW(Open());
            ASSERT_EQ(Window->CodePage().Number(), utf8 ? 65001u : 1251u);
            EXPECT_EQ(Window->Options.YoAsYe, on ? 1 : 0);
            Type(0, QString::fromUtf8("дом"));
            Type(1, QString::fromUtf8("жилье"));
            Ready();
            if (on) {
                // Judged at once, both right, and shown as stored.
                EXPECT_EQ(Window->Drill.Right, 2u);
                EXPECT_EQ(Window->Drill.NearlyRight, 0);
                EXPECT_EQ(Shown(1), "жильё");
            } else {
                // Nearly right: the question stays open for a correction.
                EXPECT_EQ(Window->Drill.Total, 0u);
                EXPECT_EQ(Window->Drill.NearlyRight, 1);
            }
            Window.reset();
        }
}

}  // namespace
