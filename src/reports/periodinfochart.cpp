#include "periodinfochart.h"

#include "core/formats.h"
#include "core/prompt.h"
#include "widgets/exportdialogue.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

const QString FigurePicture = QStringLiteral("#,0.00;-#,0.00;0");

double dayValue(const QDate &day) {
    return double(day.startOfDay().toMSecsSinceEpoch());
}

} // namespace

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
    connect(mSave, &QPushButton::clicked, this, &PeriodChartPage::saveRequested);
    clear();
}

void PeriodChartPage::clear(const QString &text) {
    mSeries.clear();
    mHasData = false;
    mMessage->setText(text.isEmpty() ? NoData : text);
    mPointLabel->clear();
    mStack->setCurrentWidget(mMessage);
    mSave->setEnabled(false);
}

void PeriodChartPage::setChart(const QString &title, const QVector<PeriodChartSeries> &series) {
    mTitle = title;
    mSeries = series;
    mPointLabel->clear();
    // A period with no figure at all, or no day at all, has nothing to draw.
    bool any = false;
    for (const PeriodChartSeries &line : series)
        for (const PeriodChartPoint &point : line.points)
            any = any || std::abs(point.value) > 0.00005 || !point.keys.isEmpty();
    mHasData = any;
    mSave->setEnabled(any);
    if (!any) {
        mMessage->setText(NoData);
        mStack->setCurrentWidget(mMessage);
        return;
    }

    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto *days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("dd/MM"));
    days->setTitleText(QStringLiteral("Tanggal"));
    chart->addAxis(days, Qt::AlignBottom);
    QValueAxis *left = nullptr;
    QValueAxis *right = nullptr;
    QDate first, last;
    for (int s = 0; s < series.size(); ++s) {
        const PeriodChartSeries &line = series.at(s);
        auto *drawn = new QLineSeries(chart);
        drawn->setName(line.name);
        drawn->setPointsVisible(true);
        double low = 0, high = 0;
        for (const PeriodChartPoint &point : line.points) {
            drawn->append(dayValue(point.day), point.value);
            low = std::min(low, point.value);
            high = std::max(high, point.value);
            if (!first.isValid() || point.day < first)
                first = point.day;
            if (!last.isValid() || point.day > last)
                last = point.day;
        }
        chart->addSeries(drawn);
        if (line.secondAxis) {
            // Dashed, so that it stays apart from a kilogram line it runs along.
            QPen pen = drawn->pen();
            pen.setStyle(Qt::DashLine);
            pen.setWidthF(2);
            drawn->setPen(pen);
        }
        drawn->attachAxis(days);
        QValueAxis *&axis = line.secondAxis ? right : left;
        if (!axis) {
            axis = new QValueAxis;
            axis->setLabelFormat(QStringLiteral("%.0f"));
            axis->setTitleText(line.axisTitle.isEmpty() ? line.name : line.axisTitle);
            axis->setRange(low, high > low ? high * 1.05 : low + 1);
            chart->addAxis(axis, line.secondAxis ? Qt::AlignRight : Qt::AlignLeft);
        } else {
            axis->setRange(std::min(axis->min(), low), std::max(axis->max(), high * 1.05));
        }
        drawn->attachAxis(axis);
        connect(drawn, &QLineSeries::hovered, this,
                [this, s](const QPointF &point, bool state) { hovered(s, point, state); });
        connect(drawn, &QLineSeries::clicked, this, [this, s](const QPointF &point) {
            const int index = nearest(s, point);
            if (index >= 0)
                emit pointChosen(mSeries.at(s).points.at(index).keys, mSeries.at(s).points.at(index).day);
        });
    }
    // One day still gets a visible span.
    days->setRange(first.startOfDay(), (last > first ? last : first.addDays(1)).startOfDay());
    days->setTickCount(std::clamp(int(first.daysTo(last)) + 1, 2, 12));
    QChart *previous = mView->chart();
    mView->setChart(chart);
    if (previous && previous != chart)
        delete previous;
    mStack->setCurrentWidget(mView);
}

int PeriodChartPage::nearest(int series, const QPointF &value) const {
    if (series < 0 || series >= mSeries.size())
        return -1;
    const QVector<PeriodChartPoint> &points = mSeries.at(series).points;
    int best = -1;
    double distance = std::numeric_limits<double>::max();
    for (int i = 0; i < points.size(); ++i) {
        const double d = std::abs(dayValue(points.at(i).day) - value.x());
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

QString PeriodChartPage::pointText(int index) const {
    QStringList figures;
    QDate day;
    for (const PeriodChartSeries &line : mSeries) {
        if (index < 0 || index >= line.points.size())
            continue;
        day = line.points.at(index).day;
        const PeriodChartPoint &point = line.points.at(index);
        figures << formatNumber(point.value, FigurePicture) + QLatin1Char(' ') + line.name +
                       (point.note.isEmpty() ? QString() : QStringLiteral(" (") + point.note + QLatin1Char(')'));
    }
    return formatDate(day, QStringLiteral("dd mmm yyyy")) + QStringLiteral(" : ") + figures.join(QStringLiteral(", "));
}

void PeriodChartPage::hovered(int series, const QPointF &value, bool state) {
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

QPoint PeriodChartPage::pointPosition(int series, int index) const {
    QChart *chart = mView->chart();
    const QList<QAbstractSeries *> drawn = chart->series();
    const PeriodChartPoint &point = mSeries.at(series).points.at(index);
    const QPointF scene =
        chart->mapToScene(chart->mapToPosition(QPointF(dayValue(point.day), point.value), drawn.at(series)));
    return mView->mapFromScene(scene);
}

QImage PeriodChartPage::picture(const QSize &size) const {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    if (!mHasData) {
        QPainter painter(&image);
        painter.drawText(image.rect(), Qt::AlignCenter, NoData);
        return image;
    }
    // Drawn at the picture's own size, so the print and the file are sharp whatever the window's size.
    QChart *chart = mView->chart();
    const QRectF shown = chart->geometry();
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    if (chart->layout())
        chart->layout()->activate();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    chart->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), chart->geometry());
    painter.end();
    chart->setGeometry(shown);
    if (chart->layout())
        chart->layout()->activate();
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
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    if (!picture().save(path, "PNG")) {
        showMessage(QStringLiteral("Simpan Gagal !"), Prompt::Icon::Error);
        return {};
    }
    showMessage(QStringLiteral("Simpan Sukses !"));
    return path;
}
