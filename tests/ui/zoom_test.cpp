// The zoom: stored in the settings file, put in force at once on every open
// window, the question, the typed text and the counters kept.

#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QWindow>

#include "app/drillwindow/verbilostatic.h"
#include "app/look/fonts.h"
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
    // The program fonts' size against the actual size.
    static qreal Ratio() { return NormalFont().pointSizeF() / 8; }
    // Whether the window's frame lies wholly on its screen.
    bool OnScreen(const QWidget* window) const
    {
        return window->screen()->availableGeometry().contains(window->frameGeometry());
    }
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
    const QPoint place = Window->pos();
    const unsigned right = Window->Drill.Right, total = Window->Drill.Total;

    // Ctrl++ as typed with Shift, Ctrl+= on the same key, the keypad's plus.
    Key(0, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CurrentZoom(), 125);
    EXPECT_EQ(StoredText(), "125");
    EXPECT_DOUBLE_EQ(Ratio(), 1.25);
    Key(0, Qt::Key_Equal, Qt::ControlModifier);
    Key(0, Qt::Key_Minus, Qt::ControlModifier);
    Key(0, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(CurrentZoom(), 150);
    EXPECT_DOUBLE_EQ(Ratio(), 1.5);
    // Every dimension grows with the fonts, about the window's corner.
    EXPECT_NEAR(Window->width(), size.width() * 1.5, size.width() * 0.15);
    EXPECT_NEAR(Window->height(), size.height() * 1.5, size.height() * 0.15);
    EXPECT_EQ(Window->pos(), place);
    EXPECT_EQ(Box(0).font().pointSizeF(), 12);
    EXPECT_EQ(Window->Display->Text(), question);
    EXPECT_EQ(Shown(0), "do");
    EXPECT_TRUE(Focused(0));
    EXPECT_EQ(Window->Answering, 1);
    EXPECT_EQ(Window->Drill.Right, right);
    EXPECT_EQ(Window->Drill.Total, total);

    Key(0, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(CurrentZoom(), 125);
    Key(0, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(CurrentZoom(), 100);
    EXPECT_EQ(StoredText(), "100");
    EXPECT_DOUBLE_EQ(Ratio(), 1.0);
    // Back at the actual size the window is as it was, where it was.
    EXPECT_EQ(Window->size(), size);
    EXPECT_EQ(Window->pos(), place);

    // The drill goes on as before.
    Type(0, "g");
    Type(1, "hound");
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Window->Answering, 0);
    EXPECT_EQ(Window->Drill.Right, 2u);
}

// Up to 300 %, and no further than the window fits its screen (the
// offscreen screen of the tests is small).
TEST_F(Zoom, StaysWithinItsRangeAndTheScreen)
{
    OpenDog("150");
    EXPECT_DOUBLE_EQ(Ratio(), 1.5);
    for (int i = 0; i < 6; ++i) {
        Key(0, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_TRUE(OnScreen(Window.get())) << CurrentZoom();
    }
    EXPECT_LE(CurrentZoom(), 300);
    EXPECT_EQ(StoredText(), std::to_string(CurrentZoom()));
    const QRect room = Window->screen()->availableGeometry();
    if (CurrentZoom() < 300) {
        const QSize next = Window->size() * (CurrentZoom() + 25) / CurrentZoom();
        EXPECT_TRUE(next.width() > room.width() - 40 || next.height() > room.height() - 40)
            << "stopped before the screen was full";
    }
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
    OpenDog("150");
    qreal dialogRatio = 0;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible() || !dialog->windowHandle()) continue;
            dialogRatio = dialog->font().pointSizeF() / 8;
            dialog->reject();
        }
    });
    watcher.start();
    Key(0, Qt::Key_O, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(dialogRatio, 1.5);
}

// A table whose window would not fit the screen at the stored zoom is
// shown at the largest zoom at which it does; the stored zoom stays.
TEST_F(Zoom, AWindowTooWideForTheScreenComesDownToAZoomThatFits)
{
    MakeFiles("WORD C(20); T1 C(30); LASTCHANGE D; COUNT N(2,0)", {{{"Hund", std::string(30, 'W'), "", "1"}}},
              "", "[Window]\nZoom=300\n");
    ApplyZoom(StoredZoom(IniFile));
    Open();
    EXPECT_LT(CurrentZoom(), 300);
    EXPECT_GT(CurrentZoom(), 100);
    EXPECT_TRUE(OnScreen(Window.get()));
    EXPECT_EQ(StoredText(), "300");
}

}  // namespace
