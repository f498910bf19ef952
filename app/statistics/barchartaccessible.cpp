#include "app/statistics/barchartaccessible.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/statistics/barchart.h"

namespace {

// One bar: no widget of its own, its place and texts taken from the chart.
// It lives in Qt's register of interfaces, which may outlive the chart.
class TBarAccessible : public QAccessibleInterface {
public:
    TBarAccessible(TBarChart* chart, std::size_t index) : Chart(chart), Index(index) {}

    bool isValid() const override { return Chart && Index < Chart->Values().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Chart ? Chart->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return Chart ? QAccessible::queryAccessibleInterface(Chart.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        if (!isValid()) state.invisible = true;
        return state;
    }

    QRect rect() const override
    {
        if (!isValid()) return {};
        const TBarChart* chart = Chart.data();
        const QRect slot = chart->Slot(Index);
        return QRect(chart->mapToGlobal(slot.topLeft()), slot.size());
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) return {};
        const TBarChart* chart = Chart.data();
        const QString value = QString::number(chart->Values()[Index]);
        const qsizetype index = static_cast<qsizetype>(Index);
        const QString label = index < chart->Labels().size() ? chart->Labels()[index] : QString();
        switch (kind) {
        case QAccessible::Name: return QCoreApplication::translate("TBarChart", "%1: %2").arg(label, value);
        case QAccessible::Description:
            return QCoreApplication::translate("TBarChart", "%1 %2, %3: %4")
                .arg(chart->HorizontalTitle(), label, chart->VerticalTitle(), value);
        case QAccessible::Value: return value;
        default: return {};
        }
    }

private:
    QPointer<TBarChart> Chart;
    std::size_t Index;
};

}  // namespace

TBarChartAccessible::TBarChartAccessible(TBarChart* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}

const TBarChart* TBarChartAccessible::Chart() const { return static_cast<const TBarChart*>(widget()); }

QString TBarChartAccessible::text(QAccessible::Text kind) const
{
    const QString own = QAccessibleWidget::text(kind);
    if (!own.isEmpty()) return own;
    if (kind == QAccessible::Name) return Chart()->HorizontalTitle();
    if (kind == QAccessible::Description)
        return QCoreApplication::translate("TBarChart", "%1 by %2")
            .arg(Chart()->VerticalTitle(), Chart()->HorizontalTitle());
    return own;
}

int TBarChartAccessible::childCount() const { return static_cast<int>(Chart()->Values().size()); }

QAccessibleInterface* TBarChartAccessible::child(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    while (Bars.size() <= static_cast<std::size_t>(index))
        Bars.push_back(QAccessible::registerAccessibleInterface(
            new TBarAccessible(const_cast<TBarChart*>(Chart()), Bars.size())));
    return QAccessible::accessibleInterface(Bars[static_cast<std::size_t>(index)]);
}

int TBarChartAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (std::size_t i = 0; i < Bars.size() && static_cast<int>(i) < childCount(); ++i)
        if (QAccessible::accessibleInterface(Bars[i]) == child) return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* TBarChartAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* bar = child(i); bar && bar->rect().contains(x, y)) return bar;
    return nullptr;
}

QAccessibleInterface* BarChartAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(TBarChart::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new TBarChartAccessible(static_cast<TBarChart*>(object));
    return nullptr;
}
