// The zoom: stored in the settings file, put in force at once on every open
// window, the question, the typed text and the counters kept.

#include <QLabel>
#include <QMenu>
#include <QWindow>

#include "app/drillwindow/verbilostatic.h"
#include "app/look/zoom.h"
#include "platform/profile.h"
#include "tests/ui/uitest.h"

namespace {

class Zoom : public TDrillTest {
protected:
    void TearDown() override { ApplyZoom(ZoomDefault); }

    void OpenDog(const std::string& zoom = "")
    {
        MakeFiles(TwoFields, {{{"Hund", "dog", "hound", "", "1"}}}, "",
                  zoom.empty() ? "" : "[Window]\nZoom=" + zoom + "\n");
        ApplyZoom(StoredZoom(IniFile));
        Open();
    }
    std::string StoredText() { return GetProfileString(Ini, "Window", "Zoom", "none", 16); }
    qreal Ratio() { return Window->windowHandle()->devicePixelRatio(); }
};

TEST_F(Zoom, TheStoredZoomIsReadIntoItsRange)
{
    const struct {
        const char* text;
        int zoom;
    } cases[] = {{"", 100},
                 {"100", 100},
                 {"150", 150},
                 {"175", 175},
                 {"300", 300},
                 {"301", 300},
                 {"99999999999999999999", 300},
                 {"50", 100},
                 {"-20", 100},
                 {"abc", 100},
                 {"125%", 125}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::WriteTextFile(Ini, std::string("[Window]\nZoom=") + c.text + "\n");
        EXPECT_EQ(StoredZoom(IniFile), c.zoom);
    }
    testsupport::WriteTextFile(Ini, "[Database]\n");
    EXPECT_EQ(StoredZoom(IniFile), ZoomDefault);
}

TEST_F(Zoom, TheKeysStepTheZoomAtOnceKeepingTheQuestion)
{
    OpenDog();
    Type(0, "do");
    const std::string question = Window->Display->Text();
    const QSize size = Window->size();
    const unsigned right = Window->Drill.Right, total = Window->Drill.Total;

    // Ctrl++ as typed with Shift, Ctrl+= on the same key, the keypad's plus.
    Key(0, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CurrentZoom(), 125);
    EXPECT_EQ(StoredText(), "125");
    EXPECT_DOUBLE_EQ(Ratio(), 1.25);
    Key(0, Qt::Key_Equal, Qt::ControlModifier);
    Key(0, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(CurrentZoom(), 175);
    EXPECT_DOUBLE_EQ(Ratio(), 1.75);
    // Every dimension grows with the fonts: the window's own units stay.
    EXPECT_EQ(Window->size(), size);
    EXPECT_EQ(Window->grab().size(), size * 1.75);
    EXPECT_EQ(Window->Display->Text(), question);
    EXPECT_EQ(Shown(0), "do");
    EXPECT_TRUE(Focused(0));
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(Window->Drill.Right, right);
    EXPECT_EQ(Window->Drill.Total, total);

    Key(0, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(CurrentZoom(), 150);
    Key(0, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(CurrentZoom(), 100);
    EXPECT_EQ(StoredText(), "100");
    EXPECT_DOUBLE_EQ(Ratio(), 1.0);

    // The drill goes on as before.
    Type(0, "g");
    Type(1, "hound");
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(Window->Drill.Right, 2u);
}

TEST_F(Zoom, StaysWithinItsRange)
{
    OpenDog("275");
    EXPECT_DOUBLE_EQ(Ratio(), 2.75);
    for (int i = 0; i < 3; ++i) Key(0, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(CurrentZoom(), 300);
    EXPECT_EQ(StoredText(), "300");
    for (int i = 0; i < 10; ++i) Key(0, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(CurrentZoom(), 100);
    EXPECT_EQ(StoredText(), "100");
}

TEST_F(Zoom, TheMenuItemsDoWhatTheirKeysDo)
{
    OpenDog();
    QStringList texts;
    QMap<QString, QAction*> items;
    for (QAction* action : Window->SystemMenu()->actions()) {
        items[action->text()] = action;
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_TRUE(texts.join(' ').contains("- Zoom &In &Zoom Out Actual &Size -"))
        << texts.join(' ').toStdString();
    ASSERT_TRUE(items.contains("Zoom &In"));
    EXPECT_EQ(items["Zoom &In"]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(items["&Zoom Out"]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    EXPECT_EQ(items["Actual &Size"]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    items["Zoom &In"]->trigger();
    EXPECT_EQ(CurrentZoom(), 125);
    items["&Zoom Out"]->trigger();
    EXPECT_EQ(CurrentZoom(), 100);
    items["Zoom &In"]->trigger();
    items["Actual &Size"]->trigger();
    EXPECT_EQ(CurrentZoom(), 100);
}

// A dialog opened at a zoom opens at that zoom, as the window does.
TEST_F(Zoom, TheDialogsOpenAtTheZoom)
{
    OpenDog("200");
    qreal dialogRatio = 0;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible() || !dialog->windowHandle()) continue;
            dialogRatio = dialog->windowHandle()->devicePixelRatio();
            dialog->reject();
        }
    });
    watcher.start();
    Key(0, Qt::Key_O, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(dialogRatio, 2.0);
}

}  // namespace
