#pragma once

#include <QAccessibleWidget>
#include <vector>

class TBarChart;

// A bar chart as a screen reader sees it: a chart named by its owner (or
// by its titles), with one child per bar that reads the bar's label and
// its number.
class TBarChartAccessible : public QAccessibleWidget {
public:
    explicit TBarChartAccessible(TBarChart* chart);

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    const TBarChart* Chart() const;

private:
    // The bars' interfaces, made when first asked for and kept in Qt's
    // register of interfaces (which deletes them); a bar that the chart no
    // longer has, or of a chart that is gone, reads as invalid.
    mutable std::vector<QAccessible::Id> Bars;
};

// Qt's factory hook: the interface of a bar chart, else none.
QAccessibleInterface* BarChartAccessible(const QString& className, QObject* object);
