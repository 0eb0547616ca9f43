// A small bar chart for the touch screens: per group (a date, say) one bar of each series
// side by side, with the number above each bar and the group's caption below. It draws
// only the numbers it is given; the screen says in words what they mean.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

class BarChart : public QWidget {
    Q_OBJECT
public:
    struct Series {
        QString caption;
        QColor colour;
        std::vector<int> values;  // one per group
    };

    explicit BarChart(QWidget* parent = nullptr);

    // Replaces what is drawn; no groups draws an empty chart.
    void SetBars(std::vector<QString> groups, std::vector<Series> series);
    const std::vector<QString>& Groups() const { return groups_; }
    const std::vector<Series>& AllSeries() const { return series_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QString> groups_;
    std::vector<Series> series_;
};
