// Every window as a screen reader finds it, through Qt's accessibility
// interfaces (what the desktop's AT-SPI bridge hands on): every control has
// a name, and where it shows something, the name or value carries it.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFile>
#include <QLabel>
#include <QMetaEnum>
#include <filesystem>
#include <map>

#include "app/statistics/barchart.h"
#include "app/statistics/statisticswindow.h"
#include "tests/ui/everywindow.h"

namespace {

struct TNode {
    QAccessible::Role Role;
    QString Name;
    QString Description;
    int Depth;
    // Where it lies: the window's title and the names up to it.
    QString Path;
    int Children;
    // A label that shows no text now has nothing to be read.
    bool EmptyLabel;
};

QString RoleName(QAccessible::Role role)
{
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

void Walk(QAccessibleInterface* node, int depth, const QString& path, std::vector<TNode>& nodes)
{
    if (!node || !node->isValid() || node->state().invisible) return;
    const QString name = node->text(QAccessible::Name);
    const auto* label = qobject_cast<const QLabel*>(node->object());
    const QString here = path + " / " + RoleName(node->role()) + " \"" + name + "\"";
    nodes.push_back({node->role(), name, node->text(QAccessible::Description), depth, here,
                     node->childCount(), label && label->text().isEmpty()});
    for (int i = 0; i < node->childCount(); ++i) Walk(node->child(i), depth + 1, here, nodes);
}

std::vector<TNode> Tree(QWidget* window)
{
    std::vector<TNode> nodes;
    Walk(QAccessible::queryAccessibleInterface(window), 0, QString(), nodes);
    return nodes;
}

// The roles of what a learner works or reads: each needs a name.
bool IsControl(const TNode& node)
{
    switch (node.Role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::Cell:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ProgressBar:
    case QAccessible::Chart:
    case QAccessible::Graphic:
    case QAccessible::Grouping:
    case QAccessible::Window:
    case QAccessible::Dialog:
    case QAccessible::StatusBar:
    case QAccessible::MenuBar:
    case QAccessible::Link: return true;
    case QAccessible::StaticText: return !node.EmptyLabel;
    // A plain container holds controls; one that holds nothing is a
    // widget painted by hand, which reads as an empty filler unless it
    // says what it shows.
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Whitespace: return node.Children == 0;
    default: return false;
    }
}

class Accessibility : public TEveryWindowTest {
protected:
    // The nodes of a role and name, over every window.
    static int Count(const std::vector<TNode>& nodes, QAccessible::Role role, const QString& name)
    {
        return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [&](const TNode& node) {
            return node.Role == role && node.Name == name;
        }));
    }
    static const TNode* Find(const std::vector<TNode>& nodes, QAccessible::Role role, const QString& name)
    {
        for (const TNode& node : nodes)
            if (node.Role == role && node.Name == name) return &node;
        return nullptr;
    }
};

TEST_F(Accessibility, EveryControlOfEveryWindowHasAName)
{
    OpenDrill();
    std::map<QString, std::vector<TNode>> trees;
    WithBothDialogs([&] {
        // Whatever windows are open: those of later additions as well.
        for (QWidget* window : ShownWindows()) trees[window->windowTitle()] = Tree(window);
    });
    ASSERT_TRUE(trees.count("Verbilo"));
    ASSERT_TRUE(trees.count("Verbilo Statistics"));
    ASSERT_TRUE(trees.count("Verbilo Options"));
    ASSERT_TRUE(trees.count("Function Keys"));

    // The tree as read, for the eye: build/accessible-tree.txt.
    QFile dump(QString::fromStdString(std::string(VERBILO_BINARY_DIR) + "/accessible-tree.txt"));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const auto& [title, nodes] : trees) {
        for (const TNode& node : nodes) {
            QString line = QString(2 * node.Depth, u' ') + RoleName(node.Role) + " \"" + node.Name + "\"";
            if (!node.Description.isEmpty()) line += " (" + node.Description + ")";
            dump.write((line + "\n").toUtf8());
            if (IsControl(node)) {
                EXPECT_FALSE(node.Name.trimmed().isEmpty()) << node.Path.toStdString();
            }
        }
        dump.write("\n");
    }
}

TEST_F(Accessibility, TheDrillWindowReadsTheQuestionTheRowsAndTheVerdict)
{
    OpenDrill();
    const std::vector<TNode> drill = Tree(Window.get());
    EXPECT_EQ(Count(drill, QAccessible::StaticText, Question), 1);
    for (const char* name : {"Answer 1 of 2", "Answer 2 of 2"}) {
        SCOPED_TRACE(name);
        // The box and its edit field.
        EXPECT_EQ(Count(drill, QAccessible::ComboBox, name), 1);
        EXPECT_EQ(Count(drill, QAccessible::EditableText, name), 1);
    }
    EXPECT_EQ(Count(drill, QAccessible::PushButton, "Judge answer 1"), 1);
    EXPECT_EQ(Count(drill, QAccessible::PushButton, "Judge answer 2"), 1);
    EXPECT_EQ(Count(drill, QAccessible::PushButton, "?"), 0);
    for (const char* name : {"Ready", "Refuse", "Continue"})
        EXPECT_EQ(Count(drill, QAccessible::PushButton, name), 1) << name;
    // The verdict in words, not as check marks; the typed answer as read.
    EXPECT_EQ(Count(drill, QAccessible::StaticText, "Answer: wrong"), 1);
    EXPECT_EQ(Count(drill, QAccessible::StaticText, "Right:1"), 1);
    const TNode* typed =
        Find(drill, QAccessible::StaticText, QStringLiteral("Box 2, you typed: по\u2038рт\u2038"));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Description, QStringLiteral("Marked: о; places where letters are missing: 2"));

    // A new question is read anew.
    Key(0, Qt::Key_Return);
    ASSERT_EQ(Window->Answering, 1);
    EXPECT_EQ(Count(Tree(Window.get()), QAccessible::StaticText, Question), 1);
}

TEST_F(Accessibility, TheAgeControlsAndTheKeysListSayWhatTheyAre)
{
    OpenDrill();
    std::vector<TNode> options;
    std::vector<TNode> keys;
    WithBothDialogs([&] {
        for (QWidget* window : ShownWindows()) {
            if (window->windowTitle() == "Verbilo Options") options = Tree(window);
            if (window->windowTitle() == "Function Keys") keys = Tree(window);
        }
    });
    for (const char* name : {"Add age rule", "Delete age rule", "Replace age rule"})
        EXPECT_EQ(Count(options, QAccessible::PushButton, name), 1) << name;
    EXPECT_EQ(Count(options, QAccessible::EditableText, "Age rule"), 1);
    EXPECT_EQ(Count(options, QAccessible::List, "Age rules"), 1);
    EXPECT_EQ(Count(options, QAccessible::ListItem, "1:1"), 1);
    EXPECT_EQ(Count(options, QAccessible::ListItem, "3:7"), 1);
    // The edits take their labels' names.
    EXPECT_EQ(Count(options, QAccessible::EditableText, "File:"), 1);
    EXPECT_EQ(Count(options, QAccessible::EditableText, "Maximum Count:"), 1);
    EXPECT_EQ(Count(keys, QAccessible::List, "Count"), 1);
    EXPECT_EQ(Count(keys, QAccessible::ListItem, "0"), 1);
}

TEST_F(Accessibility, TheStatisticsReadEachFigureAndEveryBar)
{
    OpenDrill();
    const std::vector<TNode> statistics = Tree(Window->StatisticsWindow());
    EXPECT_EQ(Count(statistics, QAccessible::StaticText, "All: 1"), 1);
    EXPECT_EQ(Count(statistics, QAccessible::StaticText, "Answers: 2"), 1);
    EXPECT_EQ(Count(statistics, QAccessible::StaticText, "Right: 1"), 1);

    const TNode* byCount = Find(statistics, QAccessible::Chart, "Live entries by COUNT");
    ASSERT_NE(byCount, nullptr);
    const TBarChart& chart = Window->StatisticsWindow()->CountChart();
    EXPECT_EQ(byCount->Children, static_cast<int>(chart.Values().size()));
    // Every bar: its label and its number.
    for (std::size_t i = 0; i < chart.Values().size(); ++i) {
        const QString bar =
            chart.Labels()[static_cast<qsizetype>(i)] + ": " + QString::number(chart.Values()[i]);
        EXPECT_EQ(Count(statistics, QAccessible::StaticText, bar), 2)
            << bar.toStdString() << " (in both charts)";
    }
    const TNode* forecast = Find(statistics, QAccessible::Chart, "Due in the next 30 days");
    ASSERT_NE(forecast, nullptr);
    EXPECT_EQ(forecast->Children, 30);
    EXPECT_EQ(forecast->Description, "Entries by Days from today (0: due now)");
}

}  // namespace
