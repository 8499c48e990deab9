/*
 * Builds the shared pieces of the production stage screens: header field descriptions, the
 * division lookup, the hand-over totals, footers, number pictures and browse columns, small
 * helpers that read and force values on dataset fields, a duplicate-item query and the
 * LineMasterValues cache. LineMasterValues works in a set order. follow() stores the screen's
 * connection and hooks the line dataset's beforeOpen, so each reading of the lines refills the
 * cache with one query over the codes on the current document. value() then serves codes from that
 * cache or reads a missing one alone, and remember() seeds it from a list row. Until follow() has
 * run there is no connection, so value() answers only codes given to remember().
 */
#include "stagedeclarations.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "documents/documentsession.h"

#include <QBoxLayout>
#include <QGroupBox>

#include <cmath>

namespace Stage {

const QString ItemAlreadyChosen = QStringLiteral("Kode Item SUDAH DI-PILIH, Silahkan PILIH Kode Item lainnya "
                                                 "! [ untuk menghapus sebaris, tekan CTRL+DEL ]");

// Positional fields: name, caption, kind, width, then the choices. The trailing flag that
// dateField and processKindField pass is left at its default here.
HeaderField shiftField() {
    return {QStringLiteral("shift"),
            QStringLiteral("Shift"),
            HeaderField::Kind::Choice,
            3,
            {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
             QStringLiteral("4")}};
}

HeaderField groupField() {
    return {QStringLiteral("grup"),
            QStringLiteral("Grup"),
            HeaderField::Kind::Choice,
            3,
            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
             QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")}};
}

// The Lookup kind with width 5 matches the 5-wide KODE column of divisionLookup, and both use the
// name kd_div.
HeaderField divisionField() {
    return {QStringLiteral("kd_div"), QStringLiteral("Divisi"), HeaderField::Kind::Lookup, 5};
}

// The query lists every division ordered by code. The field and keyField are both kd_div, so the
// key column of the chosen row and the header field it serves share one name.
LookupDeclaration divisionLookup() {
    LookupDeclaration divisions;
    divisions.field = QStringLiteral("kd_div");
    divisions.name = QStringLiteral("QDivisi");
    divisions.sql =
        QStringLiteral("select a.kd_div, a.lnama_divisi from orvena_db3.vdivisi a order by a.kd_div");
    divisions.columns = {{QStringLiteral("kd_div"), 5, QStringLiteral("KODE")},
                         {QStringLiteral("lnama_divisi"), 40, QStringLiteral("DIVISI")}};
    divisions.keyField = QStringLiteral("kd_div");
    return divisions;
}

// Only the caption varies between screens; the stored column is always no_bukti, 25 wide.
HeaderField referenceField(const QString &caption) {
    return {QStringLiteral("no_bukti"), caption, HeaderField::Kind::Text, 25};
}

HeaderField dateField() {
    return {QStringLiteral("tgl"), QStringLiteral("Tanggal"), HeaderField::Kind::DateTime, 16, {}, true};
}

HeaderField remarkField() {
    return {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), HeaderField::Kind::Memo, 40};
}

HeaderField processKindField() {
    return {QStringLiteral("jenis"),
            QStringLiteral("Jenis Transaksi"),
            HeaderField::Kind::Choice,
            16,
            {QStringLiteral("-"), QStringLiteral("PROSES ULANG")},
            true};
}

// totalsSql sums the four quantities over the document's detail rows bound by :ibukti. Each
// lineFooters entry places one sum alias under the line-grid column holding that quantity, for
// example kg_asal under qty1 with the four-decimal kilogram picture.
void handOverTotals(DocumentDeclaration &d) {
    d.totalsSql =
        QStringLiteral("select sum(qty1) as kg_asal, sum(qty6) as pcs_asal, sum(qty2) as kg_tujuan, "
                       "sum(qty7) as pcs_tujuan from orvena_db3.bukti_detail a where ibukti = :ibukti");
    d.lineFooters = {{QStringLiteral("kg_asal"), QStringLiteral("qty1"), Kilograms4},
                     {QStringLiteral("pcs_asal"), QStringLiteral("qty6"), Pieces},
                     {QStringLiteral("kg_tujuan"), QStringLiteral("qty2"), Kilograms4},
                     {QStringLiteral("pcs_tujuan"), QStringLiteral("qty7"), Pieces}};
}

// The browse rows carry the raw column names, so each sum and the column it sits under share one
// name.
QVector<FooterSum> handOverBrowseFooters() {
    return {{QStringLiteral("qty1"), QStringLiteral("qty1"), Kilograms4},
            {QStringLiteral("qty6"), QStringLiteral("qty6"), Pieces},
            {QStringLiteral("qty2"), QStringLiteral("qty2"), Kilograms4},
            {QStringLiteral("qty7"), QStringLiteral("qty7"), Pieces}};
}

// The ratio column gets four decimals in a one-section picture; the other four pictures are those
// used for the totals.
QVector<QPair<QString, QString>> handOverLineFormats() {
    return {{QStringLiteral("qty1"), Kilograms4},
            {QStringLiteral("qty2"), Kilograms4},
            {QStringLiteral("qty6"), Pieces},
            {QStringLiteral("qty7"), Pieces},
            {QStringLiteral("rasio"), QStringLiteral("#,0.0000")}};
}

// With withBatch the list has 17 columns, with no_batch placed between warna and ispost; without
// it there are 16. Code and name share the BARANG group heading, and place, kilograms and pieces
// repeat under the ASAL and TUJUAN groups.
QVector<GridColumn> dyedHandOverBrowseColumns(bool withBatch) {
    const QString goods = QStringLiteral("BARANG");
    const QString source = QStringLiteral("ASAL");
    const QString target = QStringLiteral("TUJUAN");
    QVector<GridColumn> columns = {
        {QStringLiteral("no_nota"), 14, QStringLiteral("NO NOTA")},
        {QStringLiteral("tanggal"), 11, QStringLiteral("TANGGAL")},
        {QStringLiteral("shift"), 4, QStringLiteral("SHIFT")},
        {QStringLiteral("grup"), 4, QStringLiteral("GRUP")},
        {QStringLiteral("kode_brg"), 8, QStringLiteral("Kode"), false, goods},
        {QStringLiteral("nama_brg"), 15, QStringLiteral("Nama"), false, goods},
        {QStringLiteral("rasio"), 7, QStringLiteral("RASIO")},
        {QStringLiteral("warna"), 20, QStringLiteral("WARNA")},
    };
    if (withBatch)
        columns.append({QStringLiteral("no_batch"), 6, QStringLiteral("NO BATCH")});
    columns += {
        GridColumn::checkBox(QStringLiteral("ispost"), 8, QStringLiteral("ISPOST")),
        {QStringLiteral("lokasi"), 8, QStringLiteral("Lokasi"), false, source},
        {QStringLiteral("qty1"), 12, QStringLiteral("Kg"), false, source},
        {QStringLiteral("qty6"), 7, QStringLiteral("PCS"), false, source},
        {QStringLiteral("lokasi2"), 8, QStringLiteral("Lokasi"), false, target},
        {QStringLiteral("qty2"), 12, QStringLiteral("Kg"), false, target},
        {QStringLiteral("qty7"), 7, QStringLiteral("PCS"), false, target},
        {QStringLiteral("no_lot"), 14, QStringLiteral("NO LOT")},
    };
    return columns;
}

// std::round rounds halves away from zero. For example, roundTo(1.25, 1) gives 12.5, which rounds
// to 13 and divides back to 1.3, while -1.25 gives -1.3. With decimals 0 the factor is 1.
double roundTo(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

double number(const Dataset &row, const QString &field) {
    return row.field(field).asFloat();
}

void assign(Dataset &row, const QString &field, const QVariant &value) {
    row.field(field).setValue(value, true);
}

// The names are plain literals wrapped in QLatin1String. Each is forced with setValue(…, true),
// the same way assign does it.
void zero(Dataset &row, std::initializer_list<const char *> fields) {
    for (const char *name : fields)
        row.field(QLatin1String(name)).setValue(0, true);
}

// Each pair is read as (target, source) by the structured binding, so swapping a pair copies in
// the wrong direction.
void copyFromList(const Dataset &list, Dataset &line,
                  std::initializer_list<std::pair<const char *, const char *>> pairs) {
    for (const auto &[target, source] : pairs)
        line.field(QLatin1String(target)).setValue(list.field(QLatin1String(source)).value(), true);
}

// The table name is spliced in with arg because it cannot be a bind parameter, while ibukti and
// the item are bound as $1 and $2. Only stored rows are counted, so lines still unsaved in the
// grid are not seen.
bool documentHasItem(Connection &connection, const QString &lineTable, const QVariant &ibukti,
                     const QString &item) {
    return connection
               .scalar(QStringLiteral("select count(*) from %1 where ibukti = $1 and kd_item = $2")
                           .arg(lineTable),
                       {ibukti, item}, QStringLiteral("item already on the document"))
               .toLongLong() > 0;
}

LineMasterValues::LineMasterValues(QString table, QString keyColumn, QString valueColumn, QString lineColumn)
    : mTable(std::move(table))
    , mKeyColumn(std::move(keyColumn))
    , mValueColumn(std::move(valueColumn))
    , mLineColumn(std::move(lineColumn)) {}

// The lambda keeps `this` and `screen` by reference, so this object and the screen must live as
// long as the line dataset's handler. The previous beforeOpen handler is kept and called first, so
// hooks set earlier still run.
void LineMasterValues::follow(DocumentScreen &screen) {
    mConnection = &screen.session().connection();
    Dataset &lines = screen.QDetail();
    const Dataset::Handler previous = lines.beforeOpen;
    const QString lineTable = screen.declaration().family.lineTable;
    lines.beforeOpen = [this, previous, &screen, lineTable](Dataset &dataset) {
        if (previous)
            previous(dataset);
        const Dataset &header = screen.QMaster();
        // A closed or empty header passes a null ibukti, which leaves the cache empty.
        readDocument(header.isOpen() && !header.isEmpty() ? header.field(QStringLiteral("ibukti")).value()
                                                          : QVariant(),
                     lineTable);
    };
}

void LineMasterValues::readDocument(const QVariant &ibukti, const QString &lineTable) {
    // Clearing first keeps the codes of the previous document from lingering when the new one
    // cannot be read.
    mValues.clear();
    if (!mConnection || ibukti.isNull())
        return;
    try {
        // One query for the whole document: the master rows whose key appears in the document's
        // line column. For example, lines holding W1, W1 and W2 give two cache entries, W1 and W2.
        const QueryResult rows = mConnection->exec(
            QStringLiteral(
                "select m.%1, m.%2 from %3 m where m.%1 in (select d.%4 from %5 d where d.ibukti = $1)")
                .arg(mKeyColumn, mValueColumn, mTable, mLineColumn, lineTable),
            {ibukti}, QStringLiteral("values of the lines from ") + mTable);
        for (int row = 0; row < rows.rowCount(); ++row)
            mValues.insert(rows.value(mKeyColumn, row).toString(), rows.value(mValueColumn, row));
    } catch (const DbError &) {
        // Left to be read code by code when the lines need them.
        mValues.clear();
    }
}

QVariant LineMasterValues::value(const QString &code) {
    // An empty code returns null without a query and without a cache entry.
    if (code.isEmpty())
        return {};
    const auto known = mValues.constFind(code);
    // A hit also returns a cached null, so an unknown code is not queried again until the next
    // readDocument.
    if (known != mValues.constEnd())
        return *known;
    // Not read inside another unit of work, whose failure it could cause.
    if (!mConnection || mConnection->transactionDepth() > 0)
        return {};
    try {
        const QVariant value = mConnection->scalar(
            QStringLiteral("select m.%1 from %2 m where m.%3 = $1").arg(mValueColumn, mTable, mKeyColumn),
            {code}, QStringLiteral("value of a line from ") + mTable);
        // The result is stored even when it is null, because no row matched the code.
        mValues.insert(code, value);
        return value;
    } catch (const DbError &) {
        // A failed read is not cached, so the code is tried again at the next call.
        return {};
    }
}

void LineMasterValues::remember(const QString &code, const QVariant &value) {
    // This replaces any earlier value, whether it came from the cache or from a query.
    if (!code.isEmpty())
        mValues.insert(code, value);
}

namespace {

// Searches depth first through nested layouts and returns the layout that holds the widget as a
// direct item. When that holder is not a box layout, the cast gives nullptr and the search goes on
// through the remaining siblings. Widget items have no inner layout, so the recursive call returns
// nullptr for them.
QBoxLayout *boxIn(QLayout *layout, QWidget *widget) {
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return qobject_cast<QBoxLayout *>(layout);
        if (QBoxLayout *inner = boxIn(item->layout(), widget))
            return inner;
    }
    return nullptr;
}

} // namespace

QBoxLayout *boxHolding(QWidget *widget) {
    // A null widget, or one without a parent widget, gives nullptr. The search starts from the
    // parent's top layout.
    return widget && widget->parentWidget() ? boxIn(widget->parentWidget()->layout(), widget) : nullptr;
}

void hidePaperChoice(DocumentScreen &screen) {
    // findChild searches all descendants by object name. When no such group box exists, nothing
    // happens.
    if (auto *paper = screen.findChild<QGroupBox *>(QStringLiteral("UkuranKetas")))
        paper->hide();
}

} // namespace Stage
