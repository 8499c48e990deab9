/*
 * Shows a period's lines on a chart page, or a message in their place, and draws the same chart
 * for print and PNG files. setChart copies the series, drops days after today and picks one of two
 * pages in a stack: the message at index 0 or the chart view at index 1. makeChart builds a new
 * QChart from mSeries each time it is called, at screen sizes for the view or at print text sizes
 * for render() and picture(). Each point's x value is its place in its series, so hover and click
 * turn x back into a point index through nearest(). render, picture and savePng draw only while
 * mHasData is set.
 */
#include "periodinfochart.h"

#include "core/formats.h"
#include "core/prompt.h"
#include "widgets/exportdialogue.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QCategoryAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Units whose figures are whole (pieces, cut pieces); every other (kilograms, metres, bales) has two decimals.
bool isWhole(const QString &unit) {
    // The match is exact and case-sensitive, so "pcs" counts as a two-decimal unit; the same test
    // picks the hover format and whether a scale's labels drop their decimals.
    return unit == QLatin1String("Pcs") || unit == QLatin1String("Ptg");
}

bool isUnit(const QString &text) {
    // unitOf uses these to take a series' name or scale title as its unit, so a line named "Kg"
    // needs no unit of its own.
    static const QStringList units{QStringLiteral("Kg"), QStringLiteral("Pcs"), QStringLiteral("Ball"),
                                   QStringLiteral("Ptg"), QStringLiteral("Mtr")};
    return units.contains(text);
}

// The day under the tick of a labelled day: "dd/MM", with the year when the period spans two.
QString dayLabel(const QDate &day, bool withYear) {
    // The year form has two digits; makeChart asks for it only when the first and last day of the
    // axis fall in different years.
    return day.toString(withYear ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM"));
}

// Points per scene pixel of a chart drawn for print: text sizes are set in pixels of the scene, which is laid
// out at 96 pixels an inch and then scaled to the device.
constexpr double ScenePixelsPerMm = 96 / 25.4;
// At 72 points an inch, render passes 96/72 ≈ 1.33 scene pixels a point to makeChart.
constexpr double PointsPerMm = 72 / 25.4;

// The size is set in pixels, points × textPixels rounded and at least 1: at 1.33, 10 pt gives 13
// px and 8.5 pt gives 11 px.
QFont sized(QFont font, double points, double textPixels, bool bold = false) {
    font.setPixelSize(std::max(1, int(std::lround(points * textPixels))));
    font.setBold(bold);
    return font;
}

} // namespace

// The message is added to the stack first and the chart view second, so setCurrentWidget switches
// between them; the view's chart is replaced on every setChart.
PeriodChartPage::PeriodChartPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageGrafik"));
    auto *layout = new QVBoxLayout(this);
    mStack = new QStackedWidget(this);
    mMessage = new QLabel(this);
    mMessage->setObjectName(QStringLiteral("LabelGrafikKosong"));
    mMessage->setAlignment(Qt::AlignCenter);
    mView = new QChartView(this);
    mView->setObjectName(QStringLiteral("ChartView"));
    mView->setRenderHint(QPainter::Antialiasing);
    mView->setMouseTracking(true);
    mView->viewport()->setMouseTracking(true);
    mStack->addWidget(mMessage);
    mStack->addWidget(mView);
    layout->addWidget(mStack, 1);
    auto *foot = new QHBoxLayout;
    mPointLabel = new QLabel(this);
    mPointLabel->setObjectName(QStringLiteral("LabelTitik"));
    foot->addWidget(mPointLabel, 1);
    mSave = new QPushButton(QStringLiteral("Simpan &PNG"), this);
    mSave->setObjectName(QStringLiteral("BtnSimpanPNG"));
    foot->addWidget(mSave);
    layout->addLayout(foot);
    // The button only emits saveRequested; whoever owns the page picks the file name and calls
    // savePng.
    connect(mSave, &QPushButton::clicked, this, &PeriodChartPage::saveRequested);
    // Starts on the NoData message, with the save button off, until the first setChart.
    clear();
}

void PeriodChartPage::clear(const QString &text) {
    mSeries.clear();
    mHasData = false;
    // An empty text falls back to NoData.
    mMessage->setText(text.isEmpty() ? NoData : text);
    mPointLabel->clear();
    mStack->setCurrentWidget(mMessage);
    mSave->setEnabled(false);
}

// The order is: an explicit unit, then a name or scale title that is itself a unit, then the
// scale's default: "Pcs" on the right and "Kg" on the left. For example, a right-hand line named
// "Pcs" with no unit gives "Pcs".
QString PeriodChartPage::unitOf(const PeriodChartSeries &series) {
    if (!series.unit.isEmpty())
        return series.unit;
    if (isUnit(series.name))
        return series.name;
    if (isUnit(series.axisTitle))
        return series.axisTitle;
    return series.secondAxis ? QStringLiteral("Pcs") : QStringLiteral("Kg");
}

QString PeriodChartPage::figureText(double value, const QString &unit) {
    // Whole units get no decimals and the rest get two, with negatives signed and zero as "0", as
    // the format strings say.
    return formatNumber(value, isWhole(unit) ? QStringLiteral("#,0;-#,0;0") : QStringLiteral("#,0.00;-#,0.00;0")) +
           QLatin1Char(' ') + unit;
}

void PeriodChartPage::setChart(const QString &title, const QVector<PeriodChartSeries> &series) {
    mTitle = title;
    mSeries = series;
    mPointLabel->clear();
    QToolTip::hideText();
    // The days to come have no figures yet.
    const QDate today = mToday.isValid() ? mToday : QDate::currentDate();
    // An empty series list counts as started, so it ends on NoData rather than NotYet.
    bool started = series.isEmpty();
    for (PeriodChartSeries &line : mSeries) {
        // This is tested before the erase: it clears started only when the line's first point lies
        // after today, and afterwards that line would be empty and would count as started.
        started = started || line.points.isEmpty() || line.points.first().day <= today;
        line.points.erase(std::remove_if(line.points.begin(), line.points.end(),
                                         [&today](const PeriodChartPoint &point) { return point.day > today; }),
                          line.points.end());
    }
    // A period with no figure at all, or no day at all, has nothing to draw.
    bool any = false;
    for (const PeriodChartSeries &line : std::as_const(mSeries))
        for (const PeriodChartPoint &point : line.points)
            any = any || std::abs(point.value) > 0.00005 || !point.keys.isEmpty();
    mHasData = any;
    mSave->setEnabled(any);
    if (!any) {
        mMessage->setText(started ? NoData : NotYet);
        mStack->setCurrentWidget(mMessage);
        return;
    }
    QChart *chart = makeChart();
    // makeChart adds one line for each entry of mSeries in the same order, so index s of the drawn
    // lines is index s of mSeries for hovered and clicked.
    const QList<QAbstractSeries *> drawn = chart->series();
    for (int s = 0; s < drawn.size(); ++s) {
        auto *line = static_cast<QLineSeries *>(drawn.at(s));
        connect(line, &QLineSeries::hovered, this,
                [this, s](const QPointF &point, bool state) { hovered(s, point, state); });
        connect(line, &QLineSeries::clicked, this, [this, s](const QPointF &point) { clicked(s, point); });
    }
    // QChartView::setChart releases the old chart without deleting it, so it is deleted here after
    // the switch.
    QChart *previous = mView->chart();
    mView->setChart(chart);
    if (previous && previous != chart)
        delete previous;
    mStack->setCurrentWidget(mView);
}

QChart *PeriodChartPage::makeChart(double textPixels) const {
    const bool print = textPixels > 0;
    auto *chart = new QChart;
    chart->setTitle(mTitle);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (print) {
        chart->setTitleFont(sized(chart->titleFont(), 10, textPixels, true));
        chart->legend()->setFont(sized(chart->legend()->font(), 9, textPixels));
        chart->setBackgroundRoundness(0);
        chart->setMargins(QMargins(2, 2, 2, 2));
    }

    // Days by their place in the period: a labelled day's tick is its point's.
    int days = 0;
    QDate first;
    for (const PeriodChartSeries &line : mSeries) {
        if (line.points.size() > days) {
            days = int(line.points.size());
            first = line.points.first().day;
        }
    }
    auto *along = new QCategoryAxis;
    along->setObjectName(QStringLiteral("SumbuTanggal"));
    along->setTitleText(QStringLiteral("Tanggal"));
    along->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The axis runs from -0.5 to days-0.5, so each point sits half a step in from the edge;
    // std::max keeps a 0-to-1 span width when there are no days.
    along->setStartValue(-0.5);
    along->setRange(-0.5, std::max(days, 1) - 0.5);
    const QDate last = first.addDays(std::max(days, 1) - 1);
    const bool withYear = first.year() != last.year();
    // About a dozen labelled days at most, evenly spaced from the first.
    const int step = std::max(1, (days + 11) / 12);
    for (int index = 0; index < days; index += step)
        along->append(dayLabel(first.addDays(index), withYear), index);
    along->setGridLineVisible(true);
    chart->addAxis(along, Qt::AlignBottom);

    QValueAxis *left = nullptr;
    QValueAxis *right = nullptr;
    struct Range {
        // Ranges start at 0, so each scale takes in zero even when every figure is above it.
        double low = 0, high = 0;
        bool whole = true;
    } leftRange, rightRange;
    for (int s = 0; s < mSeries.size(); ++s) {
        const PeriodChartSeries &line = mSeries.at(s);
        auto *drawn = new QLineSeries(chart);
        drawn->setName(line.name);
        drawn->setPointsVisible(true);
        Range &range = line.secondAxis ? rightRange : leftRange;
        // A scale keeps whole labels only while every line on it is in a whole unit.
        range.whole = range.whole && isWhole(unitOf(line));
        for (int i = 0; i < line.points.size(); ++i) {
            const double value = line.points.at(i).value;
            // The x value is the point's index, not its date, which is what nearest() and
            // pointPosition() rely on.
            drawn->append(i, value);
            range.low = std::min(range.low, value);
            range.high = std::max(range.high, value);
        }
        chart->addSeries(drawn);
        if (line.secondAxis) {
            // Dashed, so that it stays apart from a kilogram line it runs along.
            QPen pen = drawn->pen();
            pen.setStyle(Qt::DashLine);
            pen.setWidthF(2);
            drawn->setPen(pen);
        }
        drawn->attachAxis(along);
        // The first line on a side creates that side's scale and names its title; later lines on
        // the same side only attach to it.
        QValueAxis *&axis = line.secondAxis ? right : left;
        if (!axis) {
            axis = new QValueAxis;
            axis->setObjectName(line.secondAxis ? QStringLiteral("SumbuKanan") : QStringLiteral("SumbuKiri"));
            // One set of grid lines, the left scale's.
            axis->setGridLineVisible(!line.secondAxis);
            axis->setTitleText(line.axisTitle.isEmpty() ? unitOf(line) : line.axisTitle);
            chart->addAxis(axis, line.secondAxis ? Qt::AlignRight : Qt::AlignLeft);
        }
        drawn->attachAxis(axis);
    }
    // Each scale from nothing (or its lowest figure below nothing) to a round number above its highest.
    for (auto [axis, range] : {std::pair{left, leftRange}, std::pair{right, rightRange}}) {
        if (!axis)
            continue;
        // The top gets 5% of the span added: figures from 0 to 200 give 210 before the numbers are
        // rounded. A flat range, such as all zeros with rows behind them, gets low to low+1.
        axis->setRange(range.low, range.high > range.low ? range.high + (range.high - range.low) * 0.05 : range.low + 1);
        axis->applyNiceNumbers();
        const double span = axis->max() - axis->min();
        // For example, a kilogram scale spanning 10 gets "%.2f", while one spanning 20 or more, or
        // any pieces scale, shows whole numbers.
        axis->setLabelFormat(range.whole || span >= 20 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    }
    if (print) {
        // This runs after every axis has been added, so the date axis gets print sizes too.
        for (QAbstractAxis *axis : chart->axes()) {
            axis->setLabelsFont(sized(axis->labelsFont(), 8.5, textPixels));
            axis->setTitleFont(sized(axis->titleFont(), 9, textPixels, true));
        }
    }
    return chart;
}

int PeriodChartPage::nearest(int series, const QPointF &value) const {
    if (series < 0 || series >= mSeries.size())
        return -1;
    const int count = int(mSeries.at(series).points.size());
    if (count == 0)
        return -1;
    // Rounds the hovered x to the nearest index and clamps it into the series; -1 means there is
    // no such series or it has no points.
    return std::clamp(int(std::lround(value.x())), 0, count - 1);
}

// The day shown comes from the last series that reaches this index; a line whose name is its unit
// shows only its figure.
QString PeriodChartPage::pointText(int index) const {
    QStringList figures;
    QDate day;
    for (const PeriodChartSeries &line : mSeries) {
        if (index < 0 || index >= line.points.size())
            continue;
        day = line.points.at(index).day;
        const PeriodChartPoint &point = line.points.at(index);
        const QString unit = unitOf(line);
        figures << (line.name == unit ? QString() : line.name + QStringLiteral(": ")) + figureText(point.value, unit) +
                       (point.note.isEmpty() ? QString() : QStringLiteral(" (") + point.note + QLatin1Char(')'));
    }
    return formatDate(day, QStringLiteral("dd mmm yyyy")) + QStringLiteral(" : ") + figures.join(QStringLiteral(", "));
}

void PeriodChartPage::hovered(int series, const QPointF &value, bool state) {
    // Leaving a line hides the tip, but the line under the chart keeps the last text it showed.
    if (!state) {
        QToolTip::hideText();
        return;
    }
    const int index = nearest(series, value);
    if (index < 0)
        return;
    const QString text = pointText(index);
    mPointLabel->setText(text);
    QToolTip::showText(QCursor::pos(), text, mView);
}

void PeriodChartPage::clicked(int series, const QPointF &value) {
    const int index = nearest(series, value);
    if (index < 0)
        return;
    const PeriodChartPoint &point = mSeries.at(series).points.at(index);
    if (point.keys.isEmpty()) {
        // No row is behind a day nothing moved on: say so where the figures are, and take the old tip away.
        QToolTip::hideText();
        mPointLabel->setText(formatDate(point.day, QStringLiteral("dd mmm yyyy")) + QStringLiteral(" : ") + NoMovement);
        return;
    }
    emit pointChosen(point.keys, point.day);
}

// This needs a chart on show whose drawn line at `series` has point `index`; it maps the point to
// chart, then scene, then viewport coordinates.
QPoint PeriodChartPage::pointPosition(int series, int index) const {
    QChart *chart = mView->chart();
    const QList<QAbstractSeries *> drawn = chart->series();
    const PeriodChartPoint &point = mSeries.at(series).points.at(index);
    const QPointF scene = chart->mapToScene(chart->mapToPosition(QPointF(index, point.value), drawn.at(series)));
    return mView->mapFromScene(scene);
}

void PeriodChartPage::render(QPainter &painter, const QRectF &target) const {
    if (!mHasData || target.isEmpty())
        return;
    // Laid out at 96 scene pixels an inch over the target's size in millimetres, then scaled to the device, so
    // that the text keeps its point sizes on any device.
    QPaintDevice *device = painter.device();
    // With no device, 96 dpi is assumed. Example: picture()'s 1600 px at 8 dots/mm is 200 mm, so
    // the scene is 200 × 3.78 ≈ 756 px wide, and 13-px title text then scales up about 2.1 times
    // with the chart.
    const double devicePerMm = (device ? device->logicalDpiX() : 96) / 25.4;
    const QSizeF scene(target.width() / devicePerMm * ScenePixelsPerMm,
                       target.height() / devicePerMm * ScenePixelsPerMm);
    // The scene owns the chart once it is added and deletes it when the scene goes out of scope at
    // return.
    QGraphicsScene stage;
    QChart *chart = makeChart(ScenePixelsPerMm / PointsPerMm);
    stage.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), scene));
    // The layout is activated now so that the chart is laid out at the scene size before it is
    // rendered.
    if (chart->layout())
        chart->layout()->activate();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    stage.render(&painter, target, QRectF(QPointF(0, 0), scene));
    painter.restore();
}

QImage PeriodChartPage::picture(const QSize &size, double dotsPerMm) const {
    QImage image(size, QImage::Format_ARGB32);
    // Storing the density in the image makes its logical dpi follow dotsPerMm, which render()
    // reads back.
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    image.fill(Qt::white);
    QPainter painter(&image);
    // With no data the picture is only the NoData text, centred on white.
    if (!mHasData) {
        painter.drawText(image.rect(), Qt::AlignCenter, NoData);
        return image;
    }
    render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QString PeriodChartPage::savePng(const QString &proposedName) {
    if (!mHasData) {
        showMessage(NoData, Prompt::Icon::Warning);
        return {};
    }
    QString path = ExportDialogue::chooseSaveFile(proposedName + QStringLiteral(".png"), QStringLiteral("png"),
                                                  QStringLiteral("Gambar PNG|*.png"));
    if (path.isEmpty())
        return {};
    // A name typed without the extension gets ".png" added; any letter case counts as having it.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    // The file is written from picture()'s defaults, 1600 × 900 at print density.
    if (!picture().save(path, "PNG")) {
        showMessage(QStringLiteral("Simpan Gagal !"), Prompt::Icon::Error);
        return {};
    }
    showMessage(QStringLiteral("Simpan Sukses !"));
    return path;
}
