#include "app/statistics/barchart.h"

#include <QAccessible>
#include <QPainter>
#include <algorithm>

#include "app/statistics/barchartaccessible.h"

namespace {

constexpr int Gap = 4;
// The plot is this many text lines high: tall enough to compare bars.
constexpr int PlotLines = 8;

}  // namespace

TBarChart::TBarChart(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Painted by hand, the bars reach a screen reader only through an
    // accessible interface of their own.
    QAccessible::installFactory(BarChartAccessible);
}

void TBarChart::SetAxes(const QString& horizontal, const QString& vertical)
{
    Horizontal = horizontal;
    Vertical = vertical;
    updateGeometry();
    update();
}

void TBarChart::SetBars(std::vector<unsigned> values, QStringList labels, std::vector<bool> marked,
                        QColor markColour)
{
    Bars = std::move(values);
    BarLabels = std::move(labels);
    Marked = std::move(marked);
    MarkColour = markColour;
    updateGeometry();
    update();
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

unsigned TBarChart::TickStep() const
{
    const unsigned highest = Bars.empty() ? 0 : *std::max_element(Bars.begin(), Bars.end());
    // At most four steps up to the highest bar, each 1, 2 or 5 times a
    // power of ten.
    const unsigned wanted = std::max(1u, (highest + 3) / 4);
    for (unsigned power = 1;; power *= 10)
        for (const unsigned factor : {1u, 2u, 5u})
            if (factor * power >= wanted) return factor * power;
}

unsigned TBarChart::Top() const
{
    const unsigned highest = Bars.empty() ? 0 : *std::max_element(Bars.begin(), Bars.end());
    const unsigned step = TickStep();
    return std::max(step, (highest + step - 1) / step * step);
}

int TBarChart::SlotWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = metrics.horizontalAdvance(QStringLiteral("00"));
    for (const QString& label : BarLabels) widest = std::max(widest, metrics.horizontalAdvance(label));
    for (const unsigned value : Bars)
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(value)));
    return widest + 2 * Gap;
}

int TBarChart::LeftRoom() const
{
    const QFontMetrics metrics = fontMetrics();
    return metrics.height() + 2 * Gap + metrics.horizontalAdvance(QString::number(Top())) + Gap;
}

int TBarChart::TopRoom() const { return fontMetrics().height() + Gap; }

int TBarChart::BottomRoom() const { return 2 * fontMetrics().height() + 3 * Gap; }

QSize TBarChart::sizeHint() const
{
    const int bars = std::max<int>(1, static_cast<int>(Bars.size()));
    const int width = LeftRoom() + bars * SlotWidth() + Gap;
    const int height = TopRoom() + PlotLines * fontMetrics().height() + BottomRoom();
    // The horizontal title is never cut, however few the bars.
    return {std::max(width, LeftRoom() + fontMetrics().horizontalAdvance(Horizontal) + Gap), height};
}

QRect TBarChart::Plot() const
{
    return {LeftRoom(), TopRoom(), width() - LeftRoom() - Gap, height() - TopRoom() - BottomRoom()};
}

QRect TBarChart::Slot(std::size_t i) const
{
    // Wider slots where the window gives the plot room, up to a limit, so
    // that a few bars neither huddle in the middle nor turn into blocks.
    const QRect plot = Plot();
    const int bars = std::max<int>(1, static_cast<int>(Bars.size()));
    const int slot = std::clamp(plot.width() / bars, SlotWidth(), 3 * SlotWidth());
    const int barsWidth = slot * static_cast<int>(Bars.size());
    const int left = plot.left() + std::max(0, (plot.width() - barsWidth) / 2);
    const int lineHeight = fontMetrics().height();
    return {left + slot * static_cast<int>(i), 0, slot, plot.bottom() + 1 + Gap + lineHeight};
}

void TBarChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QPalette& colours = palette();
    const int lineHeight = metrics.height();
    const QRect plot = Plot();
    painter.fillRect(plot, colours.color(QPalette::Base));

    // The vertical scale: a thin line and a number at every step.
    const unsigned top = Top();
    const unsigned step = TickStep();
    const auto heightOf = [&](unsigned value) {
        return static_cast<int>(static_cast<long long>(plot.height()) * value / top);
    };
    for (unsigned value = 0; value <= top; value += step) {
        const int y = plot.bottom() - heightOf(value);
        painter.setPen(colours.color(QPalette::Midlight));
        if (value > 0) painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(colours.color(QPalette::WindowText));
        const QRect number(plot.left() - Gap - 200, y - lineHeight / 2, 200, lineHeight);
        painter.drawText(number, Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }

    // The bars, their numbers over them and their labels under them.
    for (std::size_t i = 0; i < Bars.size(); ++i) {
        const QRect column = Slot(i);
        const int x = column.left();
        const int slot = column.width();
        const int barHeight = heightOf(Bars[i]);
        const bool marked = i < Marked.size() && Marked[i];
        const int barGap = std::max(Gap, slot / 5);
        const QRect bar(x + barGap, plot.bottom() - barHeight + 1, slot - 2 * barGap, barHeight);
        if (barHeight > 0) painter.fillRect(bar, marked ? MarkColour : colours.color(QPalette::Highlight));
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(QRect(x, bar.top() - lineHeight - 1, slot, lineHeight), Qt::AlignCenter,
                         QString::number(Bars[i]));
        if (i < static_cast<std::size_t>(BarLabels.size()))
            painter.drawText(QRect(x, plot.bottom() + Gap, slot, lineHeight), Qt::AlignCenter,
                             BarLabels[static_cast<qsizetype>(i)]);
    }

    // The axes and their titles.
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawText(QRect(plot.left(), plot.bottom() + 2 * Gap + lineHeight, plot.width(), lineHeight),
                     Qt::AlignCenter, Horizontal);
    painter.save();
    painter.translate(Gap, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-plot.height() / 2, 0, plot.height(), lineHeight), Qt::AlignCenter, Vertical);
    painter.restore();
}
