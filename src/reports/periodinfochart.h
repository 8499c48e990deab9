#pragma once

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QPainter;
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
                      const QString &axisTitle = {}, const QString &unit = {})
        : name(name), secondAxis(secondAxis), points(points), axisTitle(axisTitle), unit(unit) {}
    QString name;
    bool secondAxis = false;
    QVector<PeriodChartPoint> points;
    QString axisTitle; // the title of the series' scale when it is the first on it; "" takes the unit
    QString unit;      // "Kg", "Pcs", "Ball", "Ptg", "Mtr"; "" when the name or the scale's title is the unit,
                       // else kilograms on the left scale and pieces on the right
};

// The page "Grafik" of a period information screen: the chart of the view on show over the refreshed
// period, or "Tidak ada data pada periode ini" when the period has nothing to show. Days run along the bottom,
// each labelled day's tick on its point; kilograms are against the left scale, pieces (or what the right-hand
// lines count) against the right, each scale titled with its unit. Days after today are not drawn: their
// figures are not there yet. Hovering a point shows its day and the day's figures with their units in the line
// under the chart (and as a tip); a click on a point asks for the rows behind it (pointChosen), and on a day
// nothing moved says so there instead. "Simpan &PNG" writes the chart as a picture; printed, the chart keeps
// its text at least 8 pt.
class PeriodChartPage : public QWidget {
    Q_OBJECT
public:
    explicit PeriodChartPage(QWidget *parent = nullptr);

    static inline const QString NoData = QStringLiteral("Tidak ada data pada periode ini");
    static inline const QString NotYet = QStringLiteral("Belum ada data: periode ini dimulai sesudah hari ini");
    // What a click on a day without movement says after the day.
    static inline const QString NoMovement = QStringLiteral("tidak ada mutasi pada hari ini");
    // The resolution the print lays a picture out at (picture()'s default): 8 pixels a millimetre.
    static constexpr double PrintDotsPerMm = 8;

    // Shows `series` under `title` up to today; an empty or all-zero set shows the no-data text instead, a
    // period that starts after today NotYet.
    void setChart(const QString &title, const QVector<PeriodChartSeries> &series);
    // The day after which nothing is drawn (the workstation's today unless set).
    void setToday(const QDate &today) { mToday = today; }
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
    // The chart as a picture of `size` pixels (white background), its text sized for `dotsPerMm` pixels a
    // millimetre: at the print's 8, the axes' labels and titles and the legend print at 8.5 to 10 pt.
    QImage picture(const QSize &size = QSize(1600, 900), double dotsPerMm = PrintDotsPerMm) const;
    // Draws the chart into `target` (device pixels) of `painter`'s device, its text in points as printed
    // (vector text on a PDF or a printer).
    void render(QPainter &painter, const QRectF &target) const;
    // The unit of a line, and its figure as the hover line writes it ("150.60 Kg", "3,000 Pcs").
    static QString unitOf(const PeriodChartSeries &series);
    static QString figureText(double value, const QString &unit);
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
    void clicked(int series, const QPointF &value);
    // A new chart of the series; `textPixels` > 0 sets its text to print sizes at that many scene pixels a
    // point.
    QChart *makeChart(double textPixels = 0) const;

    QStackedWidget *mStack = nullptr;
    QChartView *mView = nullptr;
    QLabel *mMessage = nullptr;
    QLabel *mPointLabel = nullptr;
    QPushButton *mSave = nullptr;
    QString mTitle;
    QVector<PeriodChartSeries> mSeries;
    bool mHasData = false;
    QDate mToday;
};
