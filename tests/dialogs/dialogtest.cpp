#include "dialogtest.h"

#include <QTimer>

#include "app/look/fonts.h"

namespace {

// One application for the whole test program, with the program fonts that
// the dialogs use.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "dialog_tests";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QApplication>(argc, argv);
        Fonts = std::make_unique<TProgramFonts>();
    }
    void TearDown() override
    {
        Fonts.reset();
        App.reset();
    }

    std::unique_ptr<QApplication> App;
    std::unique_ptr<TProgramFonts> Fonts;
};

[[maybe_unused]] ::testing::Environment* const Environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void DialogTest::Load(const std::string& text)
{
    if (!text.empty()) WriteAll(IniPath, text);
    Ini = std::make_unique<TIniFile>(IniPath);
    Options = std::make_unique<TOptions>(*Ini);
}

void ShowDialog(QWidget* dialog)
{
    dialog->show();
    QApplication::processEvents();
}

void Click(QWidget* dialog, int buttonId)
{
    if (auto* button = Control<QPushButton>(dialog, buttonId)) QTest::mouseClick(button, Qt::LeftButton);
}

void ClickLine(QListWidget* list, int line)
{
    ASSERT_LT(line, list->count());
    list->scrollToItem(list->item(line));
    QApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
}

QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

int SelectedLine(const QListWidget* list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void WhenModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QApplication::processEvents();
        action(dialog);
    });
}
