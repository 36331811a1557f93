// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QStringList>
#include <QWidget>

// Bars over labelled slots with a value axis of round steps, drawn in the palette's colours: the
// history's money per day, week or month, with the months named under day bars. Small enough to
// paint itself, so that the program's start loads no chart library.
class BarChart : public QWidget
{
    Q_OBJECT
  public:
    explicit BarChart(QWidget *parent = nullptr);

    // A name under a run of bars, from the bar it starts at: the month of day bars.
    struct Group
    {
        int first;
        QString name;
        bool operator==(const Group &) const = default;
    };
    // One bar per label; values below zero count as zero.
    void setBars(QStringList labels, QList<double> values, QList<Group> groups = {});
    void clear();
    // Written above the value axis.
    void setUnit(const QString &unit);

    const QStringList &labels() const { return m_labels; }
    const QList<double> &values() const { return m_values; }
    const QList<Group> &groups() const { return m_groups; }
    const QString &unit() const { return m_unit; }

    // The value axis for the highest bar: a round step (1, 2 or 5 times a power of ten) and the
    // top, the first step at or above the highest; at most six steps.
    struct Axis
    {
        double step;
        double top;
    };
    static Axis axisFor(double highest);

    // Where the bars stand: the area inside the axes, for the widget's present size.
    QRect plotArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    QString tickText(double value, double step) const;
    int valueWidth() const;

    QStringList m_labels;
    QList<double> m_values;
    QList<Group> m_groups;
    QString m_unit;
    Axis m_axis{1, 1};
    QLocale m_locale;
};
