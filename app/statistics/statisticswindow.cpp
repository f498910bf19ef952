#include "app/statistics/statisticswindow.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/statistics/barchart.h"
#include "app/look/fonts.h"
#include "app/look/themecolours.h"

namespace {

// The label of a figure's row, kept with the figure.
constexpr const char* CaptionProperty = "caption";

QString Duration(std::int64_t seconds)
{
    const auto hours = seconds / 3600;
    const auto minutes = seconds / 60 % 60;
    const auto rest = seconds % 60;
    if (hours > 0)
        return QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(hours),
                                 static_cast<long long>(minutes), static_cast<long long>(rest));
    return QString::asprintf("%lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(rest));
}

// Wide enough for five digits or an hour of drilling, so that the window
// keeps its size as the figures grow.
void FitFigure(QLabel* figure)
{
    figure->setMinimumWidth(figure->fontMetrics().horizontalAdvance(QStringLiteral("0:00:000")));
}

}  // namespace

TStatisticsWindow::TStatisticsWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("statistics"));
    setWindowTitle(tr("Verbilo Statistics"));
    setFont(NormalFont());
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* entries = new QGroupBox(tr("Entries of the table"), this);
    auto* entriesForm = new QFormLayout(entries);
    AddFigure(entriesForm, tr("All:"), "all");
    AddFigure(entriesForm, tr("New:"), "new");
    AddFigure(entriesForm, tr("Due now:"), "due");
    AddFigure(entriesForm, tr("Resting:"), "resting");
    AddFigure(entriesForm, tr("Learned:"), "learned");
    AddFigure(entriesForm, tr("Deleted:"), "deleted");

    auto* run = new QGroupBox(tr("This run"), this);
    auto* runForm = new QFormLayout(run);
    AddFigure(runForm, tr("Answers:"), "answers");
    AddFigure(runForm, tr("Right:"), "right");
    AddFigure(runForm, tr("Rate:"), "rate");
    AddFigure(runForm, tr("Time drilled:"), "time");

    auto* countBox = new QGroupBox(tr("Live entries by COUNT"), this);
    ByCount = new TBarChart(countBox);
    ByCount->setObjectName(QStringLiteral("bycount"));
    ByCount->setAccessibleName(countBox->title());
    (new QVBoxLayout(countBox))->addWidget(ByCount);
    auto* forecastBox = new QGroupBox(tr("Due in the next 30 days"), this);
    Forecast = new TBarChart(forecastBox);
    Forecast->setObjectName(QStringLiteral("forecast"));
    Forecast->setAccessibleName(forecastBox->title());
    Forecast->SetAxes(tr("Days from today (0: due now)"), tr("Entries"));
    (new QVBoxLayout(forecastBox))->addWidget(Forecast);

    // The figures and the COUNT chart side by side, the forecast's month
    // under them.
    auto* layout = new QGridLayout(this);
    auto* figures = new QVBoxLayout;
    figures->addWidget(entries);
    figures->addWidget(run);
    figures->addStretch(1);
    layout->addLayout(figures, 0, 0);
    layout->addWidget(countBox, 0, 1);
    layout->addWidget(forecastBox, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* TStatisticsWindow::AddFigure(QFormLayout* form, const QString& label, const char* name)
{
    auto* figure = new QLabel(QStringLiteral("0"), form->parentWidget());
    figure->setObjectName(QString::fromLatin1(name));
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FitFigure(figure);
    Figures.push_back(figure);
    form->addRow(label, figure);
    // Read out, a figure says what it counts: its row's label goes with it.
    figure->setProperty(CaptionProperty, label);
    SetFigure(figure, figure->text());
    return figure;
}

void TStatisticsWindow::ZoomChanged()
{
    // The month of bars is wide: where the window would not fit its screen
    // at the zoom in force, it is shown as large as it fits, the drill
    // window at the zoom all the same.
    for (qreal factor = ZoomFactor();; factor -= qreal(ZoomStep) / 100) {
        QFont font = NormalFont();
        font.setPointSizeF(NormalFont().pointSizeF() / ZoomFactor() * factor);
        setFont(font);
        for (QLabel* figure : Figures) FitFigure(figure);
        for (TBarChart* chart : {ByCount, Forecast}) chart->updateGeometry();
        layout()->activate();
        adjustSize();
        if (factor <= 1 || FitsScreen(this)) break;
    }
}

void TStatisticsWindow::SetFigure(QLabel* figure, const QString& value)
{
    figure->setText(value);
    figure->setAccessibleName(figure->property(CaptionProperty).toString() + u' ' + value);
}

QString TStatisticsWindow::Figure(const char* name) const
{
    const auto* figure = findChild<QLabel*>(QString::fromLatin1(name));
    return figure ? figure->text() : QString();
}

void TStatisticsWindow::ShowTable(const TTableStatistics& statistics, unsigned maximumCount)
{
    const struct {
        const char* name;
        unsigned value;
    } figures[] = {{"all", statistics.All},         {"new", statistics.New},
                   {"due", statistics.Due},         {"resting", statistics.Resting},
                   {"learned", statistics.Learned}, {"deleted", statistics.Deleted}};
    for (const auto& figure : figures)
        SetFigure(findChild<QLabel*>(QString::fromLatin1(figure.name)), QString::number(figure.value));

    QStringList counts;
    std::vector<bool> learned(statistics.ByCount.size(), false);
    for (std::size_t c = 0; c < statistics.ByCount.size(); ++c) counts << QString::number(c);
    if (!learned.empty()) learned.back() = true;
    ByCount->SetAxes(tr("COUNT (%1 and above: learned)").arg(maximumCount), tr("Entries"));
    ByCount->SetBars(statistics.ByCount, counts, learned, PositiveColour(palette()));

    QStringList days;
    for (unsigned d = 0; d < TTableStatistics::ForecastDays; ++d) days << QString::number(d);
    Forecast->SetBars(std::vector<unsigned>(statistics.Forecast.begin(), statistics.Forecast.end()), days);
}

void TStatisticsWindow::ShowRun(const TRunFigures& run)
{
    SetFigure(findChild<QLabel*>(QStringLiteral("answers")), QString::number(run.Answers));
    SetFigure(findChild<QLabel*>(QStringLiteral("right")), QString::number(run.Right));
    SetFigure(findChild<QLabel*>(QStringLiteral("rate")), QStringLiteral("%1%").arg(run.Rate));
    SetFigure(findChild<QLabel*>(QStringLiteral("time")), Duration(run.Seconds));
}

void TStatisticsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
