/*
 * Tests that a Report layout survives a trip through JSON text and that damaged JSON is refused.
 * The first test sets many properties away from the sample's values and checks that both the
 * read-back layout and its rewritten text are the same. The second test builds each damaged case
 * by editing a copy of a good layout's JSON. Each case must give no layout and a non-empty error.
 */
#include "sample.h"
#include "support/qtprinters.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace report;

// A layout written to JSON and read back is the same layout, down to fonts, alignments, groups and hidden
// columns; the text written is stable (writing the copy gives the same text).
TEST(ReportJson, RoundTripKeepsEveryProperty) {
    Report r = sample::listReport();
    r.page.setPaper(QStringLiteral("A5"));
    r.page.landscape = true;
    r.page.marginsMm = QMarginsF(12.5, 8, 7.25, 9);
    r.groupField = QStringLiteral("no_nota");
    r.tableLeft = 3.5;
    r.column(QStringLiteral("tgl"))->visible = false;
    r.column(QStringLiteral("keterangan"))->wordWrap = true;
    r.column(QStringLiteral("qty1"))->group = QStringLiteral("QTY");
    r.column(QStringLiteral("qty2"))->group = QStringLiteral("QTY");
    r.column(QStringLiteral("qty2"))->suffix = QStringLiteral(" pcs");
    Band *title = r.band(QStringLiteral("title"));
    title->font.bold = true;
    title->font.pointSize = 11.5;
    Element *company = title->element(QStringLiteral("company"));
    company->font = FontSpec{QStringLiteral("DejaVu Serif"), 14, true, true, true};
    company->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    company->wordWrap = true;
    company->frame = true;
    company->lineWidth = 0.5;
    // Copied before another element is added to the same band, so the check at the end does not
    // use the pointer after that append.
    const Element companyCopy = *company;
    Element barcode;
    barcode.name = QStringLiteral("barcode");
    barcode.kind = ElementKind::Barcode;
    barcode.source = ValueSource::Parameter;
    barcode.text = QStringLiteral("no_nota");
    barcode.geometry = QRectF(120, 0, 70, 8);
    barcode.visible = false;
    barcode.showText = true;
    title->elements.append(barcode);
    r.band(QStringLiteral("footer"))->scope = AggregateScope::Page;
    r.bands.append(sample::band(QStringLiteral("extra"), BandKind::GroupFooter, 4.75));

    // The text is written only after every change, so it covers the appended barcode and band too.
    const QByteArray text = r.toJsonText();
    QString error;
    const std::optional<Report> back = Report::fromJsonText(text, &error);
    ASSERT_TRUE(back.has_value()) << error.toStdString();
    EXPECT_TRUE(*back == r);
    // Writing the read-back layout gives the very same bytes, so the written text is stable.
    EXPECT_EQ(back->toJsonText(), text);
    EXPECT_TRUE(*back->element(QStringLiteral("title"), QStringLiteral("company")) == companyCopy);
    // With this code's A5 size of 210 by 140, landscape turns it to 140 wide by 210 high.
    EXPECT_EQ(back->page.pageSizeMm(), QSizeF(140, 210));
}

// Text that is not a layout is refused with a reason, never half read.
TEST(ReportJson, DamagedLayoutsAreRefused) {
    // Every damaged case starts from this one valid object, so each case differs from a good
    // layout in a single place.
    const QJsonObject good = sample::listReport().toJson();
    // Applies one change to a copy of the good JSON and returns it as text.
    auto with = [&](const std::function<void(QJsonObject &)> &change) {
        QJsonObject json = good;
        change(json);
        return QJsonDocument(json).toJson();
    };
    // QJsonObject::value and toArray/toObject return copies, so the edited band is stored back
    // into the array and the array back into the layout.
    auto firstBand = [](QJsonObject &json, const std::function<void(QJsonObject &)> &change) {
        QJsonArray bands = json.value("bands").toArray();
        QJsonObject band = bands.at(0).toObject();
        change(band);
        bands[0] = band;
        json.insert("bands", bands);
    };
    struct Case {
        const char *what;
        QByteArray text;
    };
    // Each case breaks one rule: syntax, top-level type, version, a band's kind or height, element
    // geometry, font size, margins larger than the paper, or the type of the columns.
    const Case cases[] = {
        {"not JSON", "{\"version\": 1, "},
        {"not an object", "[1, 2]"},
        {"newer version", with([](QJsonObject &j) { j.insert("version", 99); })},
        {"no version", with([](QJsonObject &j) { j.remove("version"); })},
        {"unknown band kind",
         with([&](QJsonObject &j) { firstBand(j, [](QJsonObject &b) { b.insert("kind", "sidebar"); }); })},
        {"negative band height",
         with([&](QJsonObject &j) { firstBand(j, [](QJsonObject &b) { b.insert("height", -3); }); })},
        {"height as text",
         with([&](QJsonObject &j) { firstBand(j, [](QJsonObject &b) { b.insert("height", "12"); }); })},
        {"bad geometry", with([&](QJsonObject &j) {
             firstBand(j, [](QJsonObject &b) {
                 QJsonArray elements = b.value("elements").toArray();
                 QJsonObject e = elements.at(0).toObject();
                 e.insert("geometry", QJsonArray{1, 2});
                 elements[0] = e;
                 b.insert("elements", elements);
             });
         })},
        {"zero font size", with([&](QJsonObject &j) {
             firstBand(j, [](QJsonObject &b) {
                 b.insert("font", QJsonObject{{"family", "X"}, {"size", 0}});
             });
         })},
        {"margins eat the paper", with([](QJsonObject &j) {
             QJsonObject page = j.value("page").toObject();
             page.insert("margins", QJsonArray{110, 10, 110, 10});
             j.insert("page", page);
         })},
        {"columns not a list", with([](QJsonObject &j) { j.insert("columns", "NO"); })},
    };
    // Refusal must come with a reason. An empty error string fails the case even when no layout is
    // returned.
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(Report::fromJsonText(c.text, &error).has_value()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}
