// The built program as a screen reader finds it on the desktop: under Xvfb
// and openbox, in a D-Bus session with the accessibility bus, every window
// it opens (the drill window with a judged question, the statistics, the
// Options and the Function Keys dialogs) is read through AT-SPI with
// pyatspi (atspi_tree.py); no control is without a name, and the question,
// the rows and the bars read as they are shown.

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "tests/support/dbfixture.h"
#include "tests/support/xserver.h"

namespace {

struct TObject {
    int Depth;
    QString Role;
    QString Name;
    QString Description;
    int Children;
};

// What AT-SPI calls the controls a learner works or reads: each needs a
// name. A label reads its text (an empty one shows nothing); a leaf filler
// or panel is a widget painted by hand that tells nothing.
bool NeedsAName(const TObject& object)
{
    static const QStringList controls{"push button", "check box", "radio button", "combo box",
                                      "text",        "list",      "list item",    "spin button",
                                      "slider",      "chart",     "frame",        "dialog",
                                      "status bar",  "menu bar",  "menu item",    "page tab"};
    if (controls.contains(object.Role)) return true;
    return (object.Role == "filler" || object.Role == "panel") && object.Children == 0;
}

class AtSpi : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::string(VERBILO_BINARY_DIR) + "/verbilo", Executable);
        ASSERT_TRUE(X.Start()) << "Xvfb did not start";
        ASSERT_TRUE(X.StartWindowManager()) << "openbox did not start";
        testsupport::MakeTable(
            Table, "WORD C(20); PART C(10); TRANSCRIPT C(20); T1 C(20); T2 C(20); LASTCHANGE D; COUNT N(2,0)",
            {{{"party", "noun", "['pa:ti]", "celebration", "faction", "", ""}}}, "cp1252");
        testsupport::WriteTextFile(Executable + ".ini",
                                   "[Database]\nFile Name=" + Table + "\nTopLeft Point=(40,50)\n");
    }

    // Every window's objects, by the window's title.
    std::map<QString, std::vector<TObject>> Read()
    {
        QProcess reader;
        reader.setProcessEnvironment(X.Environment());
        reader.start("dbus-run-session",
                     {"--", VERBILO_PYTHON, QString(VERBILO_SOURCE_DIR) + "/tests/app/atspi_tree.py",
                      QString::fromStdString(Executable)});
        EXPECT_TRUE(reader.waitForFinished(120000));
        const QString output = QString::fromUtf8(reader.readAllStandardOutput());
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        std::map<QString, std::vector<TObject>> windows;
        QString window;
        for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() == 2 && fields[0] == "window") {
                window = fields[1];
                windows[window];
            } else if (fields.size() == 5) {
                windows[window].push_back(
                    {fields[0].toInt(), fields[1], fields[2], fields[3], fields[4].toInt()});
            }
        }
        return windows;
    }

    static int Count(const std::vector<TObject>& objects, const QString& role, const QString& name)
    {
        return static_cast<int>(std::count_if(objects.begin(), objects.end(), [&](const TObject& object) {
            return object.Role == role && object.Name == name;
        }));
    }

    testsupport::TTempDir Dir;
    std::string Executable = Dir.File("verbilo");
    std::string Table = Dir.File("party.dbf");
    testsupport::TXServer X;
};

TEST_F(AtSpi, EveryWindowReadsWithANameForEachControl)
{
    const auto windows = Read();
    for (const char* title : {"Verbilo", "Verbilo Statistics", "Verbilo Options", "Function Keys"})
        EXPECT_TRUE(windows.count(title)) << "no window " << title;
    // Every window the program has open, whichever they are.
    for (const auto& [title, objects] : windows) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_FALSE(objects.empty());
        for (const TObject& object : objects)
            if (NeedsAName(object)) {
                EXPECT_FALSE(object.Name.trimmed().isEmpty())
                    << object.Role.toStdString() << " at depth " << object.Depth << " has no name";
            }
    }

    const auto& drill = windows.at("Verbilo");
    EXPECT_EQ(Count(drill, "label", "Translate the noun party ['pa:ti]"), 1);
    EXPECT_EQ(Count(drill, "combo box", "Answer 1 of 2"), 1);
    EXPECT_EQ(Count(drill, "text", "Answer 2 of 2"), 1);
    EXPECT_EQ(Count(drill, "push button", "Judge answer 1"), 1);
    EXPECT_EQ(Count(drill, "push button", "?"), 0);
    EXPECT_EQ(Count(drill, "label", "Answer: wrong"), 1);
    const auto& options = windows.at("Verbilo Options");
    EXPECT_EQ(Count(options, "push button", "Add age rule"), 1);
    EXPECT_EQ(Count(options, "text", "Age rule"), 1);
    EXPECT_EQ(Count(options, "list", "Age rules"), 1);
    const auto& statistics = windows.at("Verbilo Statistics");
    EXPECT_EQ(Count(statistics, "chart", "Live entries by COUNT"), 1);
    EXPECT_EQ(Count(statistics, "label", "Answers: 2"), 1);
    // The forecast's first bar: one entry due now.
    EXPECT_EQ(Count(statistics, "label", "0: 1"), 2);
}

}  // namespace
