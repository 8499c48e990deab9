#pragma once

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

class QChart;
class QChartView;

// One point of a period chart: a day, its figure and the keys of the grid rows behind it (the rows whose
// movements make the day's change).
struct PeriodChartPoint {
    PeriodChartPoint(const QDate &day = {}, double value = 0, const QStringList &keys = {}, const QString &note = {})
        : day(day), value(value), keys(keys), note(note) {}
    QDate day;
    double value = 0;
    QStringList keys;
    QString note; // shown after the figure when hovered ("1,000 Pcs"); "" for none
};

// A line of a period chart; `secondAxis` puts it against the right-hand scale (pieces beside kilograms).
struct PeriodChartSeries {
    PeriodChartSeries(const QString &name = {}, bool secondAxis = false, const QVector<PeriodChartPoint> &points = {},
                      const QString &axisTitle = {})
        : name(name), secondAxis(secondAxis), points(points), axisTitle(axisTitle) {}
    QString name;
    bool secondAxis = false;
    QVector<PeriodChartPoint> points;
    QString axisTitle; // the title of the series' scale when it is the first on it; "" takes the name
};

// The page "Grafik" of a period information screen: the chart of the view on show over the refreshed
// period, or "Tidak ada data pada periode ini" when the period has nothing to show. Hovering a point shows
// its day and the day's figures in the line under the chart (and as a tip); a click on a point asks for the rows
// behind it (pointChosen). "Simpan &PNG" writes the chart as a picture.
class PeriodChartPage : public QWidget {
    Q_OBJECT
public:
    explicit PeriodChartPage(QWidget *parent = nullptr);

    static inline const QString NoData = QStringLiteral("Tidak ada data pada periode ini");

    // Shows `series` under `title` ("" axis titles are the series' names); an empty or all-zero set shows
    // the no-data text instead.
    void setChart(const QString &title, const QVector<PeriodChartSeries> &series);
    // Nothing shown (before the first refresh of the view).
    void clear(const QString &text = QString());

    bool hasData() const { return mHasData; }
    const QString &title() const { return mTitle; }
    const QVector<PeriodChartSeries> &series() const { return mSeries; }
    QChartView *chartView() const { return mView; }
    QLabel *messageLabel() const { return mMessage; }
    QLabel *pointLabel() const { return mPointLabel; }
    // Where point `index` of series `series` is drawn, in the chart view's viewport coordinates.
    QPoint pointPosition(int series, int index) const;
    // The chart as a picture of `size` pixels (white background).
    QImage picture(const QSize &size = QSize(1600, 900)) const;
    // "Simpan &PNG": asks for a file and writes the picture; the path written, "" when cancelled or failed.
    QString savePng(const QString &proposedName);
    // The figures of the day of point `index` (every line's) as the hover line shows them.
    QString pointText(int index) const;

signals:
    void pointChosen(const QStringList &keys, const QDate &day);
    void saveRequested();

private:
    int nearest(int series, const QPointF &value) const;
    void hovered(int series, const QPointF &value, bool state);

    QStackedWidget *mStack = nullptr;
    QChartView *mView = nullptr;
    QLabel *mMessage = nullptr;
    QLabel *mPointLabel = nullptr;
    QPushButton *mSave = nullptr;
    QString mTitle;
    QVector<PeriodChartSeries> mSeries;
    bool mHasData = false;
};
