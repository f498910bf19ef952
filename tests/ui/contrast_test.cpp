// Every text of the drill window, the two option dialogs and the statistics
// window stands out from its background, on a light and on a dark desktop:
// the contrast is measured on the pixels of the windows as drawn.

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <cmath>
#include <filesystem>
#include <map>

#include "app/drillwindow/verbilostatic.h"
#include "app/look/fonts.h"
#include "app/statistics/barchart.h"
#include "app/statistics/statisticswindow.h"
#include "tests/ui/everywindow.h"

namespace {

// WCAG's relative luminance and contrast ratio, worked out here from the
// pixels, not taken from the program.
double Luminance(QRgb pixel)
{
    // Undoes the sRGB gamma curve, as luminance may only be summed from linear light. Channels 0
    // to 10 take the straight part (10 / 255 = 0.039) and the rest the power curve: channel 128
    // gives about 0.216, not 0.5.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

// The order of the two colours does not matter, as the lighter one is always divided by the
// darker. The result runs from 1 for equal colours to 21 for black on white (1.05 / 0.05); the
// added 0.05 also keeps black from dividing by zero.
double ContrastOf(QRgb a, QRgb b)
{
    const double x = Luminance(a) + 0.05;
    const double y = Luminance(b) + 0.05;
    return x > y ? x / y : y / x;
}

// Which pixels of a region are the text's: the red ones of the marks, or
// the others.
enum class TInk { Any, Red, NotRed };

// Red must lead both other channels by more than 40, so greys never count, nor do strokes smoothed
// almost into a grey background: (200, 170, 170) is not reddish, (200, 150, 150) is.
bool Reddish(QRgb pixel) { return qRed(pixel) > qGreen(pixel) + 40 && qRed(pixel) > qBlue(pixel) + 40; }

// One line of the report. Measure fills in the colours and the ratio; Add supplies the names and
// the disabled state afterwards.
struct TMeasure {
    std::string Window;
    std::string Text;
    bool Disabled;
    QRgb Ink;
    QRgb Background;
    double Ratio;
};

// The text's contrast in `region` of `image`: the background is the
// region's commonest colour, the text's colour the pixel that differs from
// it most (the middle of a stroke, where no smoothing thins it).
TMeasure Measure(const QImage& image, QRect region, TInk ink)
{
    // Clipping keeps pixel() inside the picture. A region wholly outside leaves nothing to count
    // and ends with ratio 1. Widget coordinates are used as pixel positions one for one, which
    // needs a picture at device pixel ratio 1.
    region &= image.rect();
    // Counts every colour of the region, with alpha forced to opaque so that one colour cannot be
    // counted under two keys.
    std::map<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
    QRgb background = 0;
    int most = -1;
    // On a tie the lower colour value wins, because the map is sorted and the comparison strict;
    // the result is therefore the same on every run.
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            background = colour;
        }
    // Starting from the background itself means that a region without matching ink reports 1:1.
    // Text that was not drawn thus fails the 4.5 limit instead of passing unnoticed.
    QRgb text = background;
    double best = 1;
    for (const auto& [colour, count] : counts) {
        // The filter applies to the ink only; the background was chosen from all pixels of the
        // region, so both measurements of a mixed text share it.
        if (ink == TInk::Red && !Reddish(colour)) continue;
        if (ink == TInk::NotRed && Reddish(colour)) continue;
        if (const double ratio = ContrastOf(colour, background); ratio > best) {
            best = ratio;
            text = colour;
        }
    }
    return {"", "", false, text, background, best};
}

// The dark scheme of the desktop's Qt settings tool ("darker"), role by role.
QPalette DarkPalette()
{
    QPalette dark;
    const struct {
        QPalette::ColorRole role;
        QRgb colour;
    } roles[] = {{QPalette::WindowText, 0xffffff},    {QPalette::Button, 0x424245},
                 {QPalette::Light, 0x979797},         {QPalette::Midlight, 0x5e5c5b},
                 {QPalette::Dark, 0x302f2e},          {QPalette::Mid, 0x4a4947},
                 {QPalette::Text, 0xffffff},          {QPalette::BrightText, 0xffffff},
                 {QPalette::ButtonText, 0xffffff},    {QPalette::Base, 0x3d3d3d},
                 {QPalette::Window, 0x222020},        {QPalette::Shadow, 0xe7e4e0},
                 {QPalette::Highlight, 0x12608a},     {QPalette::HighlightedText, 0xf9f9f9},
                 {QPalette::Link, 0x0986d3},          {QPalette::LinkVisited, 0xa70b06},
                 {QPalette::AlternateBase, 0x5c5b5a}, {QPalette::ToolTipBase, 0x3f3f36},
                 {QPalette::ToolTipText, 0xffffff},   {QPalette::PlaceholderText, 0x80ffffff}};
    for (const auto& entry : roles) {
        // Colours written with six digits get full alpha here. Only a value above 0xffffff brings
        // its own, as the placeholder's 0x80ffffff does, which stays half transparent.
        dark.setColor(entry.role,
                      QColor::fromRgba(entry.colour | (entry.colour > 0xffffff ? 0 : 0xff000000)));
        dark.setColor(QPalette::Disabled, entry.role, dark.color(QPalette::Active, entry.role));
    }
    // Must follow the loop above, which writes the disabled group too and would turn these greys
    // back into the active colours.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return dark;
}

// The parameter is the desktop: false for light, true for dark. Each Add call appends to Measures,
// and the test judges them together at the end.
class Contrast : public TEveryWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // Saved before anything is changed, so that TearDown can put it back. The fixed style
        // keeps the drawing independent of the desktop's own, and it is set before the dark
        // palette because changing the style can reset the application's palette.
        Desktop = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        if (Dark()) QApplication::setPalette(DarkPalette());
    }
    // The palette belongs to the whole application, so a dark one left behind would reach the
    // tests that run later in the same process.
    void TearDown() override { QApplication::setPalette(Desktop); }
    bool Dark() const { return GetParam(); }

    // A text inside `widget`, `area` in its own coordinates (all of it by
    // default), measured in the picture of its window.
    void Add(const QImage& picture, const char* window, const char* text, const QWidget* widget,
             QRect area = {}, TInk ink = TInk::Any)
    {
        // The Function Keys dialog is a child of the Options dialog, but a
        // window of its own: its controls are measured in its own picture.
        if (!widget->isVisible() || widget->window() != Picturing) return;
        // A default QRect is null and stands for the whole widget.
        if (area.isNull()) area = widget->rect();
        // The picture's origin is the window's corner, so the area is moved there: (3, 3) in a
        // button placed at (10, 200) becomes (13, 203).
        const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
        TMeasure measure = Measure(picture, area.translated(origin), ink);
        measure.Window = window;
        measure.Text = text;
        // isEnabled() is also false when a parent is disabled, which is how such a control is
        // drawn. These entries are reported but not held to the limit.
        measure.Disabled = !widget->isEnabled();
        Measures.push_back(measure);
    }
    // A button's text, inside its frame.
    void AddButton(const QImage& picture, const char* window, const char* text, const QWidget* button)
    {
        // Three pixels are cut from each side because a dark frame line could otherwise be taken
        // for the ink and hide a faint text.
        Add(picture, window, text, button, button->rect().adjusted(3, 3, -3, -3));
    }
    // A check box's text, beside its box.
    void AddCheckBox(const QImage& picture, const char* window, const char* text, const QWidget* box)
    {
        // The style is asked how much room the box and the gap take, since the box's outline or
        // tick might stand out more than the text. The text is taken to be on the right of the
        // box.
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        Add(picture, window, text, box, box->rect().adjusted(indicator, 0, 0, 0));
    }
    // The title's place is known to the style alone, so the option is filled in as for drawing the
    // group box and the style returns the label's rectangle.
    void AddGroupTitle(const QImage& picture, const char* window, const char* text, const QGroupBox* group)
    {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        option.textAlignment = group->alignment();
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        Add(picture, window, text, group, title);
    }
    // visualItemRect() answers in the viewport's coordinates, so the viewport is passed on, not
    // the list, whose frame would shift the area.
    void AddListItem(const QImage& picture, const char* window, const char* text, const QListWidget* list,
                     int row)
    {
        const QRect item = list->visualItemRect(list->item(row));
        Add(picture, window, text, list->viewport(), item);
    }

    // Needs the question "Translate the noun party" with the first answer judged right and the
    // second wrong.
    void MeasureDrill()
    {
        // Has to be set before the first Add, which silently drops widgets of any other window.
        Picturing = Window.get();
        const QImage picture = Window->grab().toImage();
        Save(picture, "drill");
        const char* window = "drill window";
        const TVerbiloStatic& display = *Window->Display;
        const QFontMetrics normal(NormalFont());
        // The question is one widget, so its parts are found by text width in the fonts used. With
        // a lead-in 110 pixels wide, the bold word is sought from x = 110 on the first 16-pixel
        // line and the transcription below it. The strings must match the question shown, or the
        // regions miss their text.
        const int leadIn = normal.horizontalAdvance(QStringLiteral("Translate the noun "));
        const int word = QFontMetrics(BoldFont()).horizontalAdvance(QStringLiteral("party"));
        Add(picture, window, "question: lead-in", &display, QRect(0, 0, leadIn, 16));
        Add(picture, window, "question: word (bold)", &display, QRect(leadIn, 0, word, 16));
        Add(picture, window, "question: transcription", &display, QRect(leadIn, 16, word * 2, 16));
        Add(picture, window, "judged right answer (green)", Box(0).lineEdit());
        Add(picture, window, "judged wrong answer (red, bold)", Box(1).lineEdit());
        // This label mixes plain and red letters. Measured as one, only the stronger colour would
        // be judged, so each ink gets its own entry.
        const QLabel* typed = Window->Typed.Label(1);
        Add(picture, window, "typed-answer line", typed, {}, TInk::NotRed);
        Add(picture, window, "typed-answer marks (red)", typed, {}, TInk::Red);
        AddButton(picture, window, "button Continue", Window->ContinueButton);
        AddButton(picture, window, "button Ready (disabled)", Window->ReadyButton);
        AddButton(picture, window, "button ?", Window->RowButtons[0]);
        for (const QLabel* field : {Window->RightField, Window->TotalField, Window->RateField,
                                    Window->CountField, Window->AnswerField, Window->OrderField})
            Add(picture, window, "status bar field", field, field->contentsRect());
        Add(picture, window, "menu bar", Window->menuBar());
    }

    // Runs while both dialogs are open. Each shown window is grabbed separately, and windows with
    // other titles add nothing.
    void MeasureDialogs()
    {
        for (QWidget* shown : ShownWindows()) {
            Picturing = shown;
            const QImage picture = shown->grab().toImage();
            if (shown->windowTitle() == "Verbilo Options") {
                Save(picture, "options");
                const char* window = "Options dialog";
                for (const QLabel* label :
                     shown->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                    Add(picture, window, "label", label);
                for (const QGroupBox* group : shown->findChildren<QGroupBox*>())
                    AddGroupTitle(picture, window, "group box title", group);
                // An empty field has no ink and would fail with 1:1.
                for (const QLineEdit* edit : shown->findChildren<QLineEdit*>())
                    if (!edit->text().isEmpty()) Add(picture, window, "edit field", edit);
                for (const QListWidget* list : shown->findChildren<QListWidget*>())
                    AddListItem(picture, window, "age list line", list, 0);
                for (const QCheckBox* box : shown->findChildren<QCheckBox*>())
                    AddCheckBox(picture, window, "field flag (disabled)", box);
                for (const QPushButton* button : shown->findChildren<QPushButton*>())
                    AddButton(picture, window, "button", button);
            }
            if (shown->windowTitle() == "Function Keys") {
                Save(picture, "keys");
                const char* window = "Function Keys dialog";
                for (const QLabel* label :
                     shown->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                    Add(picture, window, "label", label);
                // Expects at least two lines with the first one selected, so that both the normal
                // and the highlighted colours are measured.
                for (const QListWidget* list : shown->findChildren<QListWidget*>()) {
                    AddListItem(picture, window, "count list line", list, 1);
                    AddListItem(picture, window, "count list line (selected)", list, 0);
                }
                for (const QCheckBox* box : shown->findChildren<QCheckBox*>())
                    AddCheckBox(picture, window, "check box", box);
                for (const QPushButton* button : shown->findChildren<QPushButton*>())
                    AddButton(picture, window, "button", button);
            }
        }
    }

    void MeasureStatistics()
    {
        TStatisticsWindow& statistics = *Window->StatisticsWindow();
        Picturing = &statistics;
        const QImage picture = statistics.grab().toImage();
        Save(picture, "statistics");
        const char* window = "statistics window";
        for (const QGroupBox* group : statistics.findChildren<QGroupBox*>())
            AddGroupTitle(picture, window, "group box title", group);
        for (const QLabel* label : statistics.findChildren<QLabel*>())
            Add(picture, window, label->objectName().isEmpty() ? "figure label" : "figure", label);
        // The regions follow the chart's font. With a line of 16 and a height of 200, the lower
        // band starts at y = 160; with the first slot at x = 50, the scale's strip covers x = 24
        // to 47, ending just short of the plot.
        for (const TBarChart* chart : {&statistics.CountChart(), &statistics.ForecastChart()}) {
            const int line = chart->fontMetrics().height();
            // Under the plot: the bars' labels and the axis title.
            Add(picture, window, "chart labels and title", chart,
                QRect(0, chart->height() - 2 * line - 8, chart->width(), 2 * line + 8));
            // Left of the plot: the scale's numbers.
            const QRect first = chart->Slot(0);
            Add(picture, window, "chart scale", chart,
                QRect(line + 8, line, first.left() - line - 10, line * 3));
        }
    }

    void Save(const QImage& picture, const char* name)
    {
        const std::filesystem::path shots = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(shots);
        // The desktop is part of the name, so the light and dark runs do not overwrite each
        // other's pictures.
        const std::string file = std::string("contrast-") + (Dark() ? "dark-" : "light-") + name + ".png";
        picture.save(QString::fromStdString((shots / file).string()));
    }

    QPalette Desktop;
    std::vector<TMeasure> Measures;
    // The window whose picture is being measured.
    const QWidget* Picturing = nullptr;
};

TEST_P(Contrast, EveryTextStandsOutFromItsBackground)
{
    OpenDrill();
    ASSERT_EQ(Window->Answering, 0);
    // Stops here if the label is missing, because MeasureDrill uses it without a check of its own.
    ASSERT_NE(Window->Typed.Label(1), nullptr);
    MeasureDrill();
    MeasureStatistics();
    WithBothDialogs([&] { MeasureDialogs(); });

    // The figures, for the eye: build/contrast-light.txt, contrast-dark.txt.
    QFile report(QString::fromStdString(std::string(VERBILO_BINARY_DIR) + "/contrast-" +
                                        (Dark() ? "dark" : "light") + ".txt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const TMeasure& m : Measures) {
        const QString line =
            QString::asprintf("%-22s %-34s %5.2f  %s on %s\n", m.Window.c_str(), m.Text.c_str(), m.Ratio,
                              qPrintable(QColor(m.Ink).name()), qPrintable(QColor(m.Background).name()));
        report.write(line.toUtf8());
        // Disabled controls are told apart by being faint; every other text
        // must be read easily.
        if (!m.Disabled) {
            // 4.5 is WCAG's AA minimum for normal text: on white, #767676 just passes (4.54) and
            // #777777 just fails (4.48). EXPECT lets the loop go on, so one run names every faint
            // text and completes the report.
            EXPECT_GE(m.Ratio, 4.5) << m.Window << ": " << m.Text << " " << qPrintable(QColor(m.Ink).name())
                                    << " on " << qPrintable(QColor(m.Background).name());
        }
    }
    // Add skips hidden widgets without a word; this count catches a run in which too little was
    // measured.
    EXPECT_GT(Measures.size(), 40u);
}

// The desktop turns dark while the program runs, and light again: the
// window follows, the Part's grey coming back with the light desktop.
TEST_F(TEveryWindowTest, TheWindowFollowsTheDesktopWhenItChangesItsColours)
{
    const QPalette desktop = QApplication::palette();
    OpenDrill();
    const QColor grey(192, 192, 192);
    // Takes a fresh picture on each call and reads a pixel near the question's top right corner,
    // away from the text that starts at the left.
    const auto background = [&] {
        const QImage picture = Window->grab().toImage();
        return picture.pixelColor(
            Window->Display->mapTo(Window.get(), QPoint(Window->Display->width() - 2, 2)));
    };
    // The only ASSERT on the colours comes before the palette is changed. Later checks are
    // EXPECTs, so a failure among them still reaches the line that restores the desktop.
    ASSERT_EQ(background(), grey);
    QApplication::setPalette(DarkPalette());
    // Lets pending events of the palette change be handled before the window is grabbed again.
    QCoreApplication::processEvents();
    EXPECT_EQ(background(), QColor(0x22, 0x20, 0x20));
    EXPECT_EQ(Window->palette().color(QPalette::WindowText), QColor(Qt::white));
    QApplication::setPalette(desktop);
    QCoreApplication::processEvents();
    EXPECT_EQ(background(), grey);
    EXPECT_EQ(Window->palette().color(QPalette::WindowText), QColor(Qt::black));
}

INSTANTIATE_TEST_SUITE_P(Desktops, Contrast, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs in the test's output instead of numbering them;
                             // the names must be unique.
                             return info.param ? "Dark" : "Light";
                         });

}  // namespace
