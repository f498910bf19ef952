#pragma once

#include <QWidget>
#include <cstdint>

#include "drill/statistics.h"

class QLabel;
class TBarChart;

// The figures of this run of the drill, as the drill window counts them.
struct TRunFigures {
    std::uint32_t Answers = 0;
    std::uint32_t Right = 0;
    unsigned Rate = 0;
    // Since the drill window opened.
    std::int64_t Seconds = 0;
};

// "Verbilo Statistics": the states of the table's entries, this run's
// figures, the live entries by COUNT and the coming days' due entries. A
// window of its own beside the drill; the drill window feeds it.
class TStatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit TStatisticsWindow(QWidget* owner);

    void ShowTable(const TTableStatistics& statistics, unsigned maximumCount);
    void ShowRun(const TRunFigures& run);

    // The figure shown for `name` ("all", "new", "due", "resting",
    // "learned", "deleted", "answers", "right", "rate", "time").
    QString Figure(const char* name) const;
    const TBarChart& CountChart() const { return *ByCount; }
    const TBarChart& ForecastChart() const { return *Forecast; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* AddFigure(class QFormLayout* form, const QString& label, const char* name);
    // Shows `value` in a figure, and gives a screen reader its row's label
    // with it ("Due now: 12").
    static void SetFigure(QLabel* figure, const QString& value);

    TBarChart* ByCount;
    TBarChart* Forecast;
};
