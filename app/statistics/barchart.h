#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

// A small bar chart in the window's font and palette: one bar per value,
// its number over it and its label under it, the axes titled. Painted by
// hand, so that it opens at once and reads like the rest of the window.
class TBarChart : public QWidget {
    Q_OBJECT
public:
    explicit TBarChart(QWidget* parent);

    void SetAxes(const QString& horizontal, const QString& vertical);
    // Values and their labels, one each per bar; `marked` bars are drawn in
    // `markColour` (the learned entries, say).
    void SetBars(std::vector<unsigned> values, QStringList labels, std::vector<bool> marked = {},
                 QColor markColour = {});

    const std::vector<unsigned>& Values() const { return Bars; }
    const QStringList& Labels() const { return BarLabels; }
    const QString& HorizontalTitle() const { return Horizontal; }
    const QString& VerticalTitle() const { return Vertical; }
    // The column of bar `i`: the bar, its number above and its label below.
    QRect Slot(std::size_t i) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Room around the plot: the vertical title and the tick numbers on the
    // left, the labels and the horizontal title below, a number above.
    int LeftRoom() const;
    int BottomRoom() const;
    int TopRoom() const;
    int SlotWidth() const;
    // The rectangle of the bars, inside the room for the scale and titles.
    QRect Plot() const;
    unsigned TickStep() const;
    unsigned Top() const;

    std::vector<unsigned> Bars;
    QStringList BarLabels;
    std::vector<bool> Marked;
    QColor MarkColour;
    QString Horizontal;
    QString Vertical;
};
