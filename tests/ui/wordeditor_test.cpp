// The word editor beside the drill: what a field takes as it is typed, the
// changes written at once and followed by the drill, Ctrl+Z, the asked
// entry opened after a verdict, and pictures of the editor and the
// new-table dialog.

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QSpinBox>
#include <QTableView>
#include <filesystem>

#include "app/editor/fieldvalidator.h"
#include "app/editor/newtabledialog.h"
#include "app/editor/wordeditor.h"
#include "app/look/zoom.h"
#include "tests/ui/uitest.h"

namespace {

using testsupport::ReadTable;
using testsupport::TRow;

// Each test writes a table with MakeFiles, starts the drill with Open and only then fetches the
// editor. What was stored is judged by reading the table file again, not by asking the editor.
class WordEditor : public TDrillTest {
protected:
    // ApplyZoom is not tied to a window, and Pictures ends at 200; without this the tests that
    // follow in the same process would start at that zoom.
    void TearDown() override { ApplyZoom(ZoomDefault); }

    // Needs a Window, so Open() comes first. Waiting until the editor is exposed lets focus and
    // key events reach a window that is really on screen. After a Window.reset() the reference
    // must be fetched anew.
    TWordEditor& OpenEditor()
    {
        Window->CmWordEditor();
        TWordEditor* editor = Window->WordEditor();
        EXPECT_NE(editor, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        return *editor;
    }
    // Sends one press and release per character. Qt's key codes for ASCII letters are those of the
    // capitals, so "d" goes out as Key_D with the text "d"; "д" has no such code here and goes as
    // Key_unknown, its text alone carrying the letter.
    static void TypeInto(QWidget* widget, const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget,
                                c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }
    // The first column of every record in file order, deleted ones included with a "*" in front,
    // so a deletion shows as a mark and not as a gap.
    std::vector<std::string> Words()
    {
        std::vector<std::string> words;
        for (const TRow& row : ReadTable(Table)) words.push_back((row.Deleted ? "*" : "") + row.Values[0]);
        return words;
    }
    // Saving a picture does not create its folder, so the folder is made here first; one that
    // already exists is no error.
    static std::string Picture(const char* name)
    {
        const auto folder = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }
};

using testsupport::Encode;
// The values follow the column order of the table, and a row may stop early: only Katze has a
// LASTCHANGE and a COUNT.
const std::vector<TRow> Animals = {
    {{"Hund", Encode("собака"), Encode("пёс")}},
    {{"Katze", Encode("кошка"), "", "20240101", "2"}},
    {{"Maus", Encode("мышь")}},
};

TEST_F(WordEditor, AFieldRefusesWhatItsCodePageOrWidthCannotHoldAndSaysWhy)
{
    // WORD is 6 bytes wide. In UTF-8 "дом" fills it with 3 x 2 bytes, so "и" would make 8 and is
    // refused, while "a漢" takes 1 + 3 = 4. A refused character does not stop the typing: after "α"
    // the letters "ом" still arrive, and the reason must still stand when they have.
    struct {
        const char* name;
        const char* codepage;
        const char* typed;
        const char* kept;
        const char* reason;
    } cases[] = {
        {"a Cyrillic table takes Cyrillic", "cp1251", "дом", "дом", ""},
        {"but no Greek", "cp1251", "дαом", "дом", "has no character \"α\""},
        {"a Western table no Cyrillic", "cp1252", "Bär д", "Bär ", "(Windows-1252) has no character \"д\""},
        {"UTF-8 counts bytes: two of each Cyrillic letter", "utf8", "домик", "дом", "at most 6 bytes"},
        {"and takes any character that fits", "utf8", "a漢", "a漢", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The window of the previous case goes before its table is replaced under it.
        Window.reset();
        MakeFiles("WORD C(6); T1 C(6); LASTCHANGE D; COUNT N(2,0)", {{{"x", "y"}}}, "", "", row.codepage);
        // The .cpg file beside the table names its encoding, so it must be in place before Open
        // reads the table.
        if (std::string(row.codepage) == "utf8") testsupport::WriteTextFile(Dir.File("words.cpg"), "UTF-8\n");
        Open();
        TWordEditor& editor = OpenEditor();
        QLineEdit* word = editor.AddFields().at(0);
        word->setFocus();
        TypeInto(word, QString::fromUtf8(row.typed));
        EXPECT_EQ(word->text().toStdString(), row.kept);
        EXPECT_NE(editor.MessageField()->text().toStdString().find(row.reason), std::string::npos)
            << editor.MessageField()->text().toStdString();
        editor.MessageField()->clear();
    }
}

TEST_F(WordEditor, AddEditDeleteUndoAndTheDrillFollows)
{
    // Gathers the messages from here on; the last loop of the test turns each into a failure, so
    // no step may raise one, not even the refused date.
    TMessageWatcher messages;
    MakeFiles(TwoFields, Animals);
    Open();
    TWordEditor& editor = OpenEditor();
    ASSERT_EQ(editor.View()->model()->rowCount(), 3);
    EXPECT_EQ(editor.View()->model()->headerData(1, Qt::Horizontal).toString(), "T1");
    // Katze has five stored values, columns 0 to 4; column 5 lies past them and tells the state of
    // the entry.
    EXPECT_EQ(editor.View()->model()->index(1, 5).data().toString(), "due");

    // A new entry: typed, Tab to its translation, Enter.
    editor.AddFields()[0]->setFocus();
    TypeInto(editor.AddFields()[0], "Vogel");
    TypeInto(editor.AddFields()[1], "птица");
    QTest::keyClick(editor.AddFields()[1], Qt::Key_Return);
    // Enter alone has put the entry into the file, as its last record; there is no separate step
    // to save.
    EXPECT_EQ(Words(), (std::vector<std::string>{"Hund", "Katze", "Maus", "Vogel"}));
    EXPECT_EQ(ReadTable(Table)[3].Values[1], testsupport::Encode("птица"));

    // An edit in place: the translation of Maus.
    QTableView* view = editor.View();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(2, 1));
    view->edit(view->currentIndex());
    // The view creates the cell's line edit itself and gives it the focus, which is how the test
    // gets hold of it. The cast yields null for no widget as well as for a wrong one, so the check
    // covers both.
    QWidget* cell = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(cell));
    qobject_cast<QLineEdit*>(cell)->selectAll();
    TypeInto(cell, "мышка");
    // Copied before Return, because the view may delete the line edit once the cell is committed.
    const std::string typed = qobject_cast<QLineEdit*>(cell)->text().toStdString();
    QTest::keyClick(cell, Qt::Key_Return);
    // The view commits the cell after the key.
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadTable(Table)[2].Values[1], testsupport::Encode("мышка"))
        << typed << " " << editor.MessageField()->text().toStdString();

    // LASTCHANGE takes a date only: the cell is refused with the reason.
    view->setCurrentIndex(view->model()->index(2, 3));
    view->edit(view->currentIndex());
    cell = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(cell));
    qobject_cast<QLineEdit*>(cell)->selectAll();
    // Eight digits like a stored date, but month 13 and day 99.
    TypeInto(cell, "20241399");
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadTable(Table)[2].Values[3], "");
    EXPECT_TRUE(editor.MessageField()->text().startsWith("LASTCHANGE takes a date"))
        << editor.MessageField()->text().toStdString();

    // Katze deleted: it leaves the rows and the drill.
    view->setCurrentIndex(view->model()->index(1, 0));
    Click(editor.findChild<QPushButton*>("deleteButton"));
    EXPECT_EQ(Words(), (std::vector<std::string>{"Hund", "*Katze", "Maus", "Vogel"}));
    EXPECT_EQ(view->model()->rowCount(), 3);
    // The question on show was picked before the deletion and may be Katze itself, so it is
    // finished first. Hund, Maus and Vogel are then left as due.
    Window->CmRefuse();
    Window->NextQuestion();
    EXPECT_EQ(Window->Database->DueCount(), 3u);
    // One question would prove little: if Katze were still drawn at even odds among four entries,
    // twenty would miss it with a chance of 0.75^20, about 0.3 percent.
    for (int i = 0; i < 20; ++i) {
        EXPECT_NE(Window->Database->Word(), "Katze");
        Window->CmRefuse();
        Window->NextQuestion();
    }

    // Ctrl+Z in the table takes back the deletion, then the edit.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Words(), (std::vector<std::string>{"Hund", "Katze", "Maus", "Vogel"}));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ReadTable(Table)[2].Values[1], testsupport::Encode("мышь"));
    // Vogel was added before the edit, so two undos do not reach it and four rows remain. The
    // refused date took up no undo step, or the second key would not have restored "мышь".
    EXPECT_EQ(view->model()->rowCount(), 4);

    // Show deleted, filter as you type.
    editor.FilterField()->setFocus();
    // Capitals typed here find "кошка": the filter ignores letter case in Cyrillic too, accepts
    // part of a text and looks beyond the WORD column.
    TypeInto(editor.FilterField(), "КОШ");
    EXPECT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Katze");
    for (const auto& seen : messages.Seen) ADD_FAILURE() << seen.Text.toStdString();
}

TEST_F(WordEditor, EditThisWordOpensTheEditorOnTheAskedEntry)
{
    MakeFiles(TwoFields, Animals);
    Open();
    QAction* item = nullptr;
    for (QAction* action : Window->SystemMenu()->actions())
        if (action->text() == "Edit This &Word...") item = action;
    ASSERT_NE(item, nullptr);
    // The item stays disabled while the question is open; the verdict given by CmRefuse enables
    // it.
    EXPECT_FALSE(item->isEnabled());
    Window->CmRefuse();
    EXPECT_TRUE(item->isEnabled());
    const std::uint32_t asked = Window->Database->Current();
    item->trigger();
    TWordEditor* editor = Window->WordEditor();
    ASSERT_NE(editor, nullptr);
    const QModelIndex current = editor->View()->currentIndex();
    // An invalid index has row -1, which the cast below would turn into 4294967295.
    ASSERT_TRUE(current.isValid());
    // A row's position in the view need not be its record number, as hidden deleted entries and
    // the filter shift the rows, so the row is translated before comparing.
    EXPECT_EQ(editor->Records().RecordOfRow(std::uint32_t(current.row())), asked);
}

TEST_F(WordEditor, Pictures)
{
    // The pictures are not compared with anything; the test asks only that they can be taken and
    // saved. The mouse entry is marked deleted and appears through the showDeleted box. WORD holds
    // 20, so the 21 letters handed to Reason are one too many.
    MakeFiles("WORD C(20); TRANSCRIPT C(16); T1 C(20); T2 C(20); LASTCHANGE D; COUNT N(2,0)",
              {{{"house", "[haus]", "дом", "жильё", "20240301", "3"}},
               {{"cat", "[kæt]", "кошка", "", "20240310", "1"}},
               {{"dog", "[dɒg]", "собака", "пёс"}},
               {{"bird", "[bɜːd]", "птица", "", "20240101", "6"}},
               {{"mouse", "[maus]", "мышь"}, true}},
              "", "", "utf8");
    testsupport::WriteTextFile(Dir.File("words.cpg"), "UTF-8\n");
    for (const int zoom : {100, 200}) {
        // Set before the window, editor and dialog are built, so that all of them are created at
        // this zoom.
        ApplyZoom(zoom);
        Window.reset();
        Open();
        TWordEditor& editor = OpenEditor();
        editor.findChild<QCheckBox*>("showDeleted")->setChecked(true);
        editor.View()->setFocus();
        editor.View()->setCurrentIndex(editor.View()->model()->index(1, 0));
        // What the editor says of a keystroke it refused.
        editor.MessageField()->setText(
            TFieldValidator::Reason(editor.CodePage(), 20, QString(21, QLatin1Char('x'))));
        const QPixmap picture = editor.grab();
        EXPECT_TRUE(picture.save(
            QString::fromStdString(Picture(zoom == 100 ? "word-editor.png" : "word-editor-200.png"))));

        TNewTableDialog dialog(QString::fromStdString(Dir.Path()), nullptr);
        dialog.findChild<QSpinBox*>("translations")->setValue(2);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(dialog.grab().save(QString::fromStdString(
            Picture(zoom == 100 ? "new-table-dialog.png" : "new-table-dialog-200.png"))));
    }
}

TEST_F(WordEditor, NewTableWritesAnEmptyTableOfTheChosenShape)
{
    // The dialog is neither shown nor accepted: the test sets its controls and checks what Table()
    // and Path() make of them.
    TNewTableDialog dialog(QString::fromStdString(Dir.Path()), nullptr);
    dialog.findChild<QSpinBox*>("translations")->setValue(2);
    dialog.findChild<QSpinBox*>("wordWidth")->setValue(24);
    // Chosen by position: the second entry has to be Windows-1251, so reordering the list breaks
    // the CodePage check below.
    dialog.findChild<QComboBox*>("codePage")->setCurrentIndex(1);
    dialog.PathField()->setText(QString::fromStdString(Dir.File("new.dbf")));
    const TNewTable table = dialog.Table();
    EXPECT_EQ(table.Translations, 2u);
    EXPECT_EQ(table.WordWidth, 24u);
    EXPECT_EQ(table.CodePage, 1251u);
    EXPECT_EQ(table.PartWidth, 0u);
    EXPECT_EQ(dialog.Path().toStdString(), Dir.File("new.dbf"));
}

}  // namespace
