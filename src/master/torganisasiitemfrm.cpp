/*
 * Runs the item master for one item kind, which is given at construction. The browse lists
 * vitemall2 rows of that kind. The input page edits one orvena_db3.item row found by its code, and
 * a detail dataset keyed by kd_item holds the item's components. The group, sub-group, brand and
 * unit codes are resolved to names by QMasterFieldChange and readNames; the names go into the
 * labels and four cached strings, which rebuildDescription joins into diskripsi and the card
 * report prints. beforeSave asks for a new item's code, offering proposedCode. The clickable
 * labels open record views that edit the lookup tables themselves.
 */
#include "torganisasiitemfrm.h"

#include "masterprinting.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "core/report/datasetrowsource.h"
#include "core/report/reportbuilder.h"
#include "session/tdmfrm.h"
#include "widgets/fieldbinder.h"
#include "widgets/recordview.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The kind whose second ratio is entered on its own; QMasterFieldChange compares the row's
// kd_jns_item against it.
const QString kKindSoftcone = QStringLiteral("10");

// Null and whitespace-only text both count as empty, so a component row whose code is only spaces
// skips the duplicate check.
bool isEmptyText(const Field &field) {
    return field.isNull() || field.asString().trimmed().isEmpty();
}

} // namespace

// mKind drives the browse filter, the lookup lists, the default kind of new rows and the prefix of
// proposed codes.
TOrganisasiItemFrm::TOrganisasiItemFrm(TDMFrm &session, const QString &itemKind, QWidget *parent)
    : MasterScreen(session, parent)
    , mKind(itemKind) {
    // Decides the heading of the first ratio column and whether the browse grid gets a second
    // ratio column.
    const bool softcone = mKind == QLatin1String("10");
    const QString ratio = QStringLiteral("RASIO");
    MasterDeclaration d;
    d.componentName = QStringLiteral("OrganisasiItemFrm");
    d.browseSql = QStringLiteral("select * from orvena_db3.vitemall2 where kd_jns_item=:kd_jns_item :porder");
    d.browseColumns = {
        {QStringLiteral("kd_item"), 7, QStringLiteral("KODE")},
        {QStringLiteral("no_part"), 12, QStringLiteral("NO PART")},
        {QStringLiteral("nama_item"), 40, QStringLiteral("NAMA ITEM")},
        {QStringLiteral("satuan"), 8, QStringLiteral("SATUAN")},
        {QStringLiteral("min_stok"), 6, QStringLiteral("MIN\nSTOK")},
        {QStringLiteral("lead_time"), 6, QStringLiteral("LEAD\n(Hari)")},
        {QStringLiteral("rasio"), 10, softcone ? QStringLiteral("Spring") : QStringLiteral("isi/Spring"),
         false, ratio},
    };
    // Other kinds show one ratio; the second follows it.
    if (softcone)
        d.browseColumns.append({QStringLiteral("rasio2"), 10, QStringLiteral("isi/Spring"), false, ratio});
    d.browseCodeField = QStringLiteral("kd_item");
    d.masterSql = QStringLiteral("select a.* from orvena_db3.item a where a.kd_item=:kd_item");
    d.updateTable = QStringLiteral("orvena_db3.item");
    d.keyField = QStringLiteral("kd_item");
    d.searchCaption = QStringLiteral("Cari Barang");
    // On a new row, QMasterNewRecord already sets kd_jns_item, min_stok and isfixed, and
    // beforeSave sets kd_item from the prompt.
    d.requiredFields = {QStringLiteral("kd_item"),    QStringLiteral("kd_jns_item"),
                        QStringLiteral("nama_item"),  QStringLiteral("kd_kel"),
                        QStringLiteral("kd_sub_kel"), QStringLiteral("kd_satuan"),
                        QStringLiteral("min_stok"),   QStringLiteral("isfixed")};
    d.bandField = QStringLiteral("kd_item");
    d.barcodeField = QStringLiteral("kd_item");
    d.inputPrint = true;
    declare(std::move(d));

    Dataset &master = QMaster();
    master.defineField(QStringLiteral("kd_item")).setLabel(QStringLiteral("KODE"));
    master.defineField(QStringLiteral("nama_item")).setLabel(QStringLiteral("Nama Barang"));
    master.defineField(QStringLiteral("kd_kel")).setLabel(QStringLiteral("Kelompok"));
    master.defineField(QStringLiteral("kd_sub_kel")).setLabel(QStringLiteral("Sub Kelompok"));
    master.defineField(QStringLiteral("kd_satuan")).setLabel(QStringLiteral("Satuan"));
    master.defineField(QStringLiteral("min_stok"), FieldType::Numeric).setLabel(QStringLiteral("MIN STOK"));
    // All five ratio columns share the pattern #,0.00####, with two fixed decimals and up to four
    // more when the value needs them.
    for (const char *name : {"rasio", "rasio2", "rasio3", "rasio_cones", "rasio_pallet"})
        master.defineField(QLatin1String(name), FieldType::Numeric)
            .setDisplayFormat(QStringLiteral("#,0.00####"));
    // rasio and rasio2 are the only ratio columns in the browse grid, so only they get the browse
    // format there.
    for (const char *name : {"rasio", "rasio2"})
        QBrowse()
            .defineField(QLatin1String(name), FieldType::Numeric)
            .setDisplayFormat(QStringLiteral("#,0.00####"));
    QBrowse()
        .defineField(QStringLiteral("min_stok"), FieldType::Numeric)
        .setDisplayFormat(QStringLiteral("#,0.##"));
    QBrowse()
        .defineField(QStringLiteral("lead_time"), FieldType::Numeric)
        .setDisplayFormat(QStringLiteral("#,0"));

    // The components of the item.
    mDetail = new Dataset(session.connection(), this);
    mDetail->setObjectName(QStringLiteral("QDetail"));
    mDetail->setSql(QStringLiteral(
        "select a.* from orvena_db3.item_detail a where a.kd_item=:kd_item order by a.iitem_detail"));
    mDetail->setUpdateTable(QStringLiteral("orvena_db3.item_detail"), QStringLiteral("iitem_detail"));
    // Links the detail to the master by kd_item on both sides, so the :kd_item parameter of the
    // detail query follows the current item.
    mDetail->setMaster(&master, QStringLiteral("kd_item"), QStringLiteral("kd_item"));
    mDetail->defineField(QStringLiteral("kd_item2")).setLabel(QStringLiteral("KODE")).setRequired(true);
    // Given widths so calcFields has columns to write the component's name and unit into.
    mDetail->defineField(QStringLiteral("nama_item"), FieldType::Text, 50);
    mDetail->defineField(QStringLiteral("satuan"), FieldType::Text, 12);
    mDetail->defineField(QStringLiteral("qty"), FieldType::Numeric)
        .setDisplayFormat(QStringLiteral("#,0.####"));
    // Takes the name and unit from mItemNames, which holds the items of this screen's kind plus
    // whatever the component lookup added. A code not found there gives an empty pair, so both
    // cells show blank.
    mDetail->calcFields = [this](Dataset &row) {
        const auto names = mItemNames.value(row.field(QStringLiteral("kd_item2")).asString());
        row.field(QStringLiteral("nama_item")).setValue(names.first, true);
        row.field(QStringLiteral("satuan")).setValue(names.second, true);
    };
    // Runs before each component row is posted. A blank code is passed through without a check.
    mDetail->beforePost = [](Dataset &row) {
        // One row per component of an item.
        const Field &component = row.field(QStringLiteral("kd_item2"));
        if (isEmptyText(component))
            return;
        // Uses is distinct from to leave out the row's own id, and this also works for a null id.
        // Example: item A has component X stored with id 5. Re-posting row 5 counts 0. A new row
        // with a null id and code X counts 1, so it is refused.
        const QVariant own = row.field(QStringLiteral("iitem_detail")).value();
        const qlonglong others =
            row.connection()
                .scalar(QStringLiteral("select count(*) from orvena_db3.item_detail where kd_item = $1 and "
                                       "kd_item2 = $2 and iitem_detail is distinct from $3"),
                        {row.field(QStringLiteral("kd_item")).value(), component.value(), own},
                        QStringLiteral("existing component"))
                .toLongLong();
        if (others > 0)
            throw Abort(QStringLiteral("Maaf, kode ") + component.asString() +
                        QStringLiteral(" sudah ada !"));
    };
    // The card report takes its rows from the detail dataset as it stands at print time;
    // fillInputReportData hands this source over.
    mComponentRows = std::make_unique<report::DatasetRowSource>(*mDetail);

    // Must run before updateComponents, since that method enables or disables the mComponentGrid
    // this call creates.
    buildInputForm();

    // "Cetak dg. Barcode" on the browse page.
    mBarcodeBox = new QCheckBox(QStringLiteral("Cetak dg. Barcode"), this);
    mBarcodeBox->setObjectName(QStringLiteral("CheckBarcode"));
    // The box only takes effect through adjustReport when the browse list is printed.
    browseButtonBar()->insertWidget(2, mBarcodeBox);

    // Without the input right the component rows cannot be changed; makeReadOnly applies the same
    // lock later on.
    if (!hasInputRight())
        mDetail->setReadOnly(true);
    updateComponents();
}

TOrganisasiItemFrm::~TOrganisasiItemFrm() = default;

// Lays out one lookup field in a row: its edit, a drop-down button and a name label. The edit goes
// into mEditors and the label into mNameLabels under the lower-cased field name; readNames and
// QMasterFieldChange write the resolved name into that label. The button opens the lookup
// registered under key.
QWidget *TOrganisasiItemFrm::lookupEditor(const QString &field, const QString &key, int width) {
    auto *cell = new QWidget(inputArea());
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *edit = new QLineEdit(cell);
    edit->setObjectName(field);
    // The width cap is digit widths plus 16 pixels. For example, 6 digits of 7 pixels cap the edit
    // at 58 pixels.
    edit->setMaximumWidth(width * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 16);
    binder()->bindLineEdit(edit, field);
    auto *drop = new QToolButton(cell);
    drop->setArrowType(Qt::DownArrow);
    drop->setObjectName(field + QStringLiteral("Drop"));
    auto *name = new QLabel(cell);
    name->setObjectName(QStringLiteral("Nama_") + field);
    layout->addWidget(edit);
    layout->addWidget(drop);
    layout->addWidget(name, 1);
    connect(drop, &QToolButton::clicked, this, [this, key] { openLookup(key); });
    mEditors.insert(field.toLower(), edit);
    mNameLabels.insert(field.toLower(), name);
    return cell;
}

// Builds the left form (name, description, unit, lead time, part number, grouping box and flags)
// and the right column (ratios over the component grid), then registers the five lookups. Anchors
// can only be read from mEditors after lookupEditor has created the edits, which is why the
// lookups are added last.
void TOrganisasiItemFrm::buildInputForm() {
    QWidget *area = inputArea();
    // makeEdit and makeCheck bind the widget to the master field of the same name and register it
    // in mEditors under that name.
    auto makeEdit = [this, area](const QString &field, int width) {
        auto *edit = new QLineEdit(area);
        edit->setObjectName(field);
        edit->setMaximumWidth(width * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 16);
        binder()->bindLineEdit(edit, field);
        mEditors.insert(field, edit);
        return edit;
    };
    auto makeCheck = [this, area](const QString &field, const QString &caption) {
        auto *box = new QCheckBox(caption, area);
        box->setObjectName(field);
        binder()->bindCheckBox(box, field);
        mEditors.insert(field, box);
        return box;
    };
    // Flat, underlined push buttons stand in for clickable labels. Each one opens a record view of
    // its lookup table.
    auto clickable = [area](const QString &caption, const QString &name) {
        auto *label = new QPushButton(caption, area);
        label->setObjectName(name);
        label->setFlat(true);
        label->setAutoDefault(false);
        label->setStyleSheet(QStringLiteral("text-align: left; text-decoration: underline;"));
        return label;
    };

    // The lists behind the lookups.
    MasterLookup groups;
    groups.name = QStringLiteral("QKelompok");
    groups.sql = QStringLiteral("select a.kd_kel, a.nama_kelompok from orvena_db3.kelompok a "
                                "where a.kd_jns_item=:kd_jns_item order by a.nama_kelompok");
    groups.columns = {{QStringLiteral("kd_kel"), 6, QStringLiteral("KODE")},
                      {QStringLiteral("nama_kelompok"), 30, QStringLiteral("NAMA KELOMPOK")}};
    // Only groups of this screen's kind are offered.
    groups.bind = [this](Dataset &list) { list.setParam(QStringLiteral("kd_jns_item"), mKind); };
    groups.chosen = [this](Dataset &list) {
        assign(QMaster(), QStringLiteral("kd_kel"), list.field(QStringLiteral("kd_kel")).value());
    };
    MasterLookup subGroups;
    subGroups.name = QStringLiteral("QSubKelompok");
    subGroups.sql = QStringLiteral("select a.kd_sub_kel, a.nama_sub_kelompok from orvena_db3.sub_kelompok a "
                                   "where a.kd_kel=:kd_kel order by a.nama_sub_kelompok");
    subGroups.columns = {{QStringLiteral("kd_sub_kel"), 6, QStringLiteral("KODE")},
                         {QStringLiteral("nama_sub_kelompok"), 30, QStringLiteral("NAMA SUB KELOMPOK")}};
    // Sub-groups follow the group on the current master row. If the master is closed or lacks
    // kd_kel, the parameter is null, and the equality test then matches no rows.
    subGroups.bind = [this](Dataset &list) {
        list.setParam(QStringLiteral("kd_kel"),
                      QMaster().isOpen() && QMaster().findField(QStringLiteral("kd_kel"))
                          ? QMaster().field(QStringLiteral("kd_kel")).value()
                          : QVariant());
    };
    subGroups.chosen = [this](Dataset &list) {
        assign(QMaster(), QStringLiteral("kd_sub_kel"), list.field(QStringLiteral("kd_sub_kel")).value());
    };
    MasterLookup brands;
    brands.name = QStringLiteral("QMerk");
    brands.sql = QStringLiteral("select a.kd_merk, a.nama_merk from orvena_db3.merk a order by a.nama_merk");
    brands.columns = {{QStringLiteral("kd_merk"), 6, QStringLiteral("KODE")},
                      {QStringLiteral("nama_merk"), 30, QStringLiteral("NAMA MERK")}};
    // The brand and unit lists have no bind, so every row is offered.
    brands.chosen = [this](Dataset &list) {
        assign(QMaster(), QStringLiteral("kd_merk"), list.field(QStringLiteral("kd_merk")).value());
    };
    MasterLookup units;
    units.name = QStringLiteral("QSatuan");
    units.sql = QStringLiteral("select a.kd_satuan, a.satuan from orvena_db3.satuan a order by a.satuan");
    units.columns = {{QStringLiteral("kd_satuan"), 4, QStringLiteral("KODE")},
                     {QStringLiteral("satuan"), 12, QStringLiteral("SATUAN")}};
    units.chosen = [this](Dataset &list) {
        assign(QMaster(), QStringLiteral("kd_satuan"), list.field(QStringLiteral("kd_satuan")).value());
    };
    MasterLookup components;
    components.name = QStringLiteral("QItem");
    components.sql =
        QStringLiteral("select a.nama_item, a.kd_item, a.satuan, a.lead_time from orvena_db3.vitemall a "
                       "where a.kd_jns_item=:kd_jns_item order by a.nama_item");
    components.columns = {{QStringLiteral("nama_item"), 35, QStringLiteral("NAMA ITEM")},
                          {QStringLiteral("kd_item"), 10, QStringLiteral("KODE")},
                          {QStringLiteral("satuan"), 12, QStringLiteral("SATUAN")},
                          {QStringLiteral("lead_time"), 5, QStringLiteral("LEAD")}};
    components.bind = [this](Dataset &list) { list.setParam(QStringLiteral("kd_jns_item"), mKind); };
    // The name and unit are cached before kd_item2 is assigned, so calcFields can show them as
    // soon as the detail row changes.
    components.chosen = [this](Dataset &list) {
        const QString code = list.field(QStringLiteral("kd_item")).asString();
        mItemNames.insert(code, {list.field(QStringLiteral("nama_item")).asString(),
                                 list.field(QStringLiteral("satuan")).asString()});
        assign(*mDetail, QStringLiteral("kd_item2"), code);
    };

    auto *form = new QGridLayout;
    int row = 0;
    form->addWidget(new QLabel(QStringLiteral("Nama Barang"), area), row, 0);
    form->addWidget(makeEdit(QStringLiteral("nama_item"), 40), row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Diskripsi"), area), row, 0, Qt::AlignTop);
    // Room for three text lines plus 12 pixels of frame.
    auto *description = new QPlainTextEdit(area);
    description->setObjectName(QStringLiteral("diskripsi"));
    description->setMaximumHeight(3 * fontMetrics().height() + 12);
    binder()->bindPlainText(description, QStringLiteral("diskripsi"));
    mEditors.insert(QStringLiteral("diskripsi"), description);
    form->addWidget(description, row++, 1);
    auto *unitLabel = clickable(QStringLiteral("Satuan"), QStringLiteral("LabelSatuan"));
    form->addWidget(unitLabel, row, 0);
    QWidget *unitEditor = lookupEditor(QStringLiteral("kd_satuan"), QStringLiteral("kd_satuan"), 4);
    form->addWidget(unitEditor, row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Lead Time (Hari)"), area), row, 0);
    form->addWidget(makeEdit(QStringLiteral("lead_time"), 6), row++, 1);
    form->addWidget(new QLabel(QStringLiteral("Part Number"), area), row, 0);
    form->addWidget(makeEdit(QStringLiteral("no_part"), 20), row++, 1);

    auto *grouping = new QGroupBox(QStringLiteral("Organisasi Brang"), area);
    grouping->setObjectName(QStringLiteral("GroupOrganisasi"));
    auto *groupingLayout = new QGridLayout(grouping);
    auto *groupLabel = clickable(QStringLiteral("Kelompok"), QStringLiteral("LabelKelompok"));
    auto *subGroupLabel = clickable(QStringLiteral("Sub Kelompok"), QStringLiteral("LabelSubKelompok"));
    auto *brandLabel = clickable(QStringLiteral("Merk/ Pabrik"), QStringLiteral("LabelMerk"));
    groupingLayout->addWidget(groupLabel, 0, 0);
    groupingLayout->addWidget(lookupEditor(QStringLiteral("kd_kel"), QStringLiteral("kd_kel"), 6), 0, 1);
    groupingLayout->addWidget(subGroupLabel, 1, 0);
    groupingLayout->addWidget(lookupEditor(QStringLiteral("kd_sub_kel"), QStringLiteral("kd_sub_kel"), 12), 1,
                              1);
    groupingLayout->addWidget(brandLabel, 2, 0);
    groupingLayout->addWidget(lookupEditor(QStringLiteral("kd_merk"), QStringLiteral("kd_merk"), 12), 2, 1);
    groupingLayout->addWidget(new QLabel(QStringLiteral("No. Benang"), grouping), 3, 0);
    auto *count = new QLineEdit(grouping);
    count->setObjectName(QStringLiteral("no_benang"));
    binder()->bindLineEdit(count, QStringLiteral("no_benang"));
    mEditors.insert(QStringLiteral("no_benang"), count);
    groupingLayout->addWidget(count, 3, 1);
    form->addWidget(grouping, row++, 0, 1, 2);

    auto *flags = new QHBoxLayout;
    // Only the caption changes for kind "60". The field stays isresep, and updateComponents reads
    // it to enable the component grid.
    flags->addWidget(makeCheck(QStringLiteral("isresep"), mKind == QLatin1String("60")
                                                              ? QStringLiteral("Kendaraan/ Alat")
                                                              : QStringLiteral("Punya Resep")));
    flags->addWidget(makeCheck(QStringLiteral("isfixed"), QStringLiteral("Fixed (Stok Fisik Cocok)")));
    flags->addWidget(makeCheck(QStringLiteral("isjasa"), QStringLiteral("AKTIF")));
    flags->addStretch();
    form->addLayout(flags, row++, 0, 1, 2);

    auto *ratios = new QGroupBox(QStringLiteral("Rasio"), area);
    ratios->setObjectName(QStringLiteral("GroupRasio"));
    auto *ratioLayout = new QGridLayout(ratios);
    // Each entry holds the field, its caption and the unit text shown beside the edit.
    const QVector<std::tuple<QString, QString, QString>> ratioFields = {
        {QStringLiteral("rasio"), QStringLiteral("Spring"), QStringLiteral("Kg/Pcs")},
        {QStringLiteral("rasio2"), QStringLiteral("isi/Spring"), QStringLiteral("Kg/Pcs")},
        {QStringLiteral("rasio_cones"), QStringLiteral("Cones"), QStringLiteral("Kg/Pcs")},
        {QStringLiteral("rasio_pallet"), QStringLiteral("Pallet"), QStringLiteral("Kg/Pcs")},
        {QStringLiteral("rasio3"), QStringLiteral("Panjang"), QStringLiteral("M/Kg")}};
    int ratioRow = 0;
    for (const auto &[field, caption, unit] : ratioFields) {
        auto *label = new QLabel(caption, ratios);
        auto *edit = new QLineEdit(ratios);
        edit->setObjectName(field);
        binder()->bindLineEdit(edit, field);
        mEditors.insert(field, edit);
        auto *unitText = new QLabel(unit, ratios);
        ratioLayout->addWidget(label, ratioRow, 0);
        ratioLayout->addWidget(edit, ratioRow, 1);
        ratioLayout->addWidget(unitText, ratioRow, 2);
        // "isi/Spring" is entered only on softcone items.
        if (field == QLatin1String("rasio2") && mKind != QLatin1String("10")) {
            label->hide();
            edit->hide();
            unitText->hide();
        }
        ++ratioRow;
    }

    mComponentGrid = new DataGrid(area);
    mComponentGrid->setObjectName(QStringLiteral("wwDBGrid1"));
    // The name and unit columns hold calcFields values and are not typed in.
    mComponentGrid->setColumns({{QStringLiteral("kd_item2"), 16, QStringLiteral("KODE")},
                                {QStringLiteral("nama_item"), 47, QStringLiteral("NAMA BARANG"), true},
                                {QStringLiteral("satuan"), 12, QStringLiteral("SATUAN"), true},
                                {QStringLiteral("qty"), 10, QStringLiteral("QTY")}});
    mComponentGrid->setDataset(mDetail);
    mComponentGrid->setFootersVisible(false);
    // Typing in the code column opens the QItem lookup, seeded with the typed text.
    mComponentGrid->setLookup(QStringLiteral("kd_item2"), [this](const QString &typed) {
        openLookup(QStringLiteral("kd_item2"), typed);
    });
    useInputGrid(mComponentGrid);

    auto *right = new QVBoxLayout;
    right->addWidget(ratios);
    right->addWidget(mComponentGrid, 1);
    form->setRowStretch(row, 1);
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    // With stretch factors 3 and 4, the form gets three sevenths of the width and the ratio and
    // component column four sevenths.
    layout->addLayout(form, 3);
    layout->addLayout(right, 4);

    // The anchors come from mEditors by lower-cased field name. The component lookup gets no
    // anchor because it is opened from the grid.
    groups.anchor = mEditors.value(QStringLiteral("kd_kel"));
    subGroups.anchor = mEditors.value(QStringLiteral("kd_sub_kel"));
    brands.anchor = mEditors.value(QStringLiteral("kd_merk"));
    units.anchor = mEditors.value(QStringLiteral("kd_satuan"));
    addLookup(QStringLiteral("kd_kel"), groups);
    addLookup(QStringLiteral("kd_sub_kel"), subGroups);
    addLookup(QStringLiteral("kd_merk"), brands);
    addLookup(QStringLiteral("kd_satuan"), units);
    addLookup(QStringLiteral("kd_item2"), components);

    connect(groupLabel, &QPushButton::clicked, this, [this] { LabelKelompokClick(); });
    connect(subGroupLabel, &QPushButton::clicked, this, [this] { LabelSubKelompokClick(); });
    connect(brandLabel, &QPushButton::clicked, this, [this] { LabelMerkClick(); });
    connect(unitLabel, &QPushButton::clicked, this, [this] { LabelSatuanClick(); });
}

// A half-entered component row is cancelled before the detail is locked, so no row is left in edit
// state. updateComponents then reapplies the grid's enabled state.
void TOrganisasiItemFrm::makeReadOnly() {
    MasterScreen::makeReadOnly();
    if (mDetail->isEditing())
        mDetail->cancel();
    mDetail->setReadOnly(true);
    updateComponents();
}

QVector<ScreenGrid> TOrganisasiItemFrm::screenGrids() const {
    // The component grid is registered as "1" and wwDBGrid2 as "2".
    return {{mComponentGrid, QStringLiteral("1")}, {wwDBGrid2(), QStringLiteral("2")}};
}

// The browse list shows only items of this screen's kind.
void TOrganisasiItemFrm::bindBrowse(Dataset &list) {
    list.setParam(QStringLiteral("kd_jns_item"), mKind);
}

// An unposted component row is dropped before the master reopens on the searched code. A code that
// matches no item leaves the master empty.
void TOrganisasiItemFrm::loadInput(const QString &searchText) {
    if (mDetail->isEditing())
        mDetail->cancel();
    QMaster().close();
    QMaster().setParam(QStringLiteral("kd_item"), searchText);
    QMaster().open();
}

// Replaces the cache with the code, name and unit of every item of this kind. Entries added
// earlier by the component lookup are discarded.
void TOrganisasiItemFrm::loadItemNames() {
    mItemNames.clear();
    const QueryResult items = session().connection().exec(
        QStringLiteral("select kd_item, nama_item, satuan from orvena_db3.vitemall where kd_jns_item = $1"),
        {mKind}, QStringLiteral("item names"));
    for (int row = 0; row < items.rowCount(); ++row)
        mItemNames.insert(items.value(QStringLiteral("kd_item"), row).toString(),
                          {items.value(QStringLiteral("nama_item"), row).toString(),
                           items.value(QStringLiteral("satuan"), row).toString()});
}

// Refreshes the name cache, then refreshes the detail if it is already open, or opens it when the
// master has a row; for an empty master the detail stays closed. guarded catches a failure in this
// block, so readNames and updateComponents still run.
void TOrganisasiItemFrm::inputLoaded() {
    guarded([this] {
        loadItemNames();
        if (mDetail->isOpen())
            mDetail->refresh();
        else if (QMaster().isOpen() && !QMaster().isEmpty())
            mDetail->open();
    });
    readNames();
    updateComponents();
}

// The cached names belong to the previous row, so each scroll re-reads them and re-checks the
// component grid.
void TOrganisasiItemFrm::QMasterAfterScroll(Dataset &master) {
    Q_UNUSED(master)
    readNames();
    updateComponents();
}

// A cancel may restore other codes than those last shown, so the names are read again from the
// row.
void TOrganisasiItemFrm::QMasterAfterCancel(Dataset &master) {
    Q_UNUSED(master)
    readNames();
    updateComponents();
}

// The four cached names are cleared first, so a closed or empty master leaves blank labels.
// Otherwise one query with four scalar subqueries returns all four names in a single row. A code
// with no match yields null, which shows as empty text.
void TOrganisasiItemFrm::readNames() {
    mGroupName.clear();
    mSubGroupName.clear();
    mBrandName.clear();
    mUnitName.clear();
    Dataset &master = QMaster();
    // isEditing lets an insert into an empty table still read its names.
    if (master.isOpen() && (master.isEditing() || !master.isEmpty())) {
        guarded([&] {
            const QueryResult names = session().connection().exec(
                QStringLiteral(
                    "select (select nama_kelompok from orvena_db3.kelompok where kd_kel = $1) as kelompok, "
                    "(select nama_sub_kelompok from orvena_db3.sub_kelompok where kd_sub_kel = $2) as sub, "
                    "(select nama_merk from orvena_db3.merk where kd_merk = $3) as merk, "
                    "(select satuan from orvena_db3.satuan where kd_satuan = $4) as satuan"),
                {master.field(QStringLiteral("kd_kel")).value(),
                 master.field(QStringLiteral("kd_sub_kel")).value(),
                 master.field(QStringLiteral("kd_merk")).value(),
                 master.field(QStringLiteral("kd_satuan")).value()},
                QStringLiteral("names of the grouping"));
            mGroupName = names.value(QStringLiteral("kelompok")).toString();
            mSubGroupName = names.value(QStringLiteral("sub")).toString();
            mBrandName = names.value(QStringLiteral("merk")).toString();
            mUnitName = names.value(QStringLiteral("satuan")).toString();
        });
    }
    // These four keys exist only after buildInputForm has run in the constructor.
    mNameLabels.value(QStringLiteral("kd_kel"))->setText(mGroupName);
    mNameLabels.value(QStringLiteral("kd_sub_kel"))->setText(mSubGroupName);
    mNameLabels.value(QStringLiteral("kd_merk"))->setText(mBrandName);
    mNameLabels.value(QStringLiteral("kd_satuan"))->setText(mUnitName);
}

// Returns the name column of the row whose key equals code, optionally narrowed by a second
// column. If no row is found, it aborts with a refusal that names the master table. Only the code
// and the extra value are bound as parameters; the table and column names are formatted into the
// SQL from the calls in QMasterFieldChange. Example: sub-group "S1" in group "K1" runs "select
// nama_sub_kelompok from orvena_db3.sub_kelompok where kd_sub_kel = $1 and kd_kel = $2".
QString TOrganisasiItemFrm::nameOf(const QString &table, const QString &keyField, const QString &nameField,
                                   const QString &code, const QString &refusal, const QString &extraCondition,
                                   const QVariant &extraValue) const {
    QString sql = QStringLiteral("select %1 from %2 where %3 = $1").arg(nameField, table, keyField);
    QVariantList params{code};
    if (!extraCondition.isEmpty()) {
        sql += QStringLiteral(" and %1 = $2").arg(extraCondition);
        params << extraValue;
    }
    const QueryResult found = session().connection().exec(sql, params, QStringLiteral("name of a code"));
    if (found.rowCount() == 0)
        throw Abort(QStringLiteral("Maaf, kode ") + code + QStringLiteral(" tidak ada di ") + refusal +
                    QStringLiteral(" !"));
    // If several rows match, the first row's name is taken.
    return found.rows.at(0).at(0).toString();
}

// Joins group, sub-group, brand, item name and unit with single spaces, keeping empty parts. Group
// "A", no sub-group, brand "B", name "C" and unit "KG" give "A  B C KG" with a double space. The
// result overwrites any text typed into diskripsi.
void TOrganisasiItemFrm::rebuildDescription() {
    Dataset &master = QMaster();
    const QString description =
        mGroupName + QLatin1Char(' ') + mSubGroupName + QLatin1Char(' ') + mBrandName + QLatin1Char(' ') +
        master.field(QStringLiteral("nama_item")).asString() + QLatin1Char(' ') + mUnitName;
    master.field(QStringLiteral("diskripsi")).setValue(description);
}

// mReadingNames is raised while the defaults are written, so QMasterFieldChange returns at once if
// they reach it; without it, the rasio default would also write rasio2. The names and labels are
// cleared because the new row has no grouping yet. In insert state updateComponents disables the
// component grid.
void TOrganisasiItemFrm::QMasterNewRecord(Dataset &master) {
    mReadingNames = true;
    master.field(QStringLiteral("kd_jns_item")).setValue(mKind, true);
    master.field(QStringLiteral("lead_time")).setValue(1, true);
    master.field(QStringLiteral("min_stok")).setValue(0, true);
    master.field(QStringLiteral("isfixed")).setValue(QStringLiteral("0"), true);
    master.field(QStringLiteral("isresep")).setValue(QStringLiteral("0"), true);
    for (const char *name : {"rasio", "rasio2", "rasio3", "rasio_cones", "rasio_pallet"})
        master.field(QLatin1String(name)).setValue(0, true);
    mReadingNames = false;
    mGroupName.clear();
    mSubGroupName.clear();
    mBrandName.clear();
    mUnitName.clear();
    for (QLabel *label : std::as_const(mNameLabels))
        label->clear();
    updateComponents();
}

// Handles user changes to master fields, and ignores changes made while mReadingNames is set. Each
// lookup code is trimmed and resolved through nameOf, which aborts on an unknown code; the name is
// then shown in its label and the description rebuilt.
void TOrganisasiItemFrm::QMasterFieldChange(Field &field) {
    if (mReadingNames)
        return;
    Dataset &master = QMaster();
    const QString name = field.name();
    const QString code = field.asString().trimmed();
    if (name == QLatin1String("kd_kel")) {
        // An empty code clears the name without running a query.
        mGroupName = code.isEmpty()
                         ? QString()
                         : nameOf(QStringLiteral("orvena_db3.kelompok"), QStringLiteral("kd_kel"),
                                  QStringLiteral("nama_kelompok"), code, QStringLiteral("Master Kelompok"));
        mNameLabels.value(QStringLiteral("kd_kel"))->setText(mGroupName);
        // Another group: the sub-group is chosen again.
        mReadingNames = true;
        master.field(QStringLiteral("kd_sub_kel")).clear();
        mReadingNames = false;
        mSubGroupName.clear();
        mNameLabels.value(QStringLiteral("kd_sub_kel"))->clear();
        rebuildDescription();
    } else if (name == QLatin1String("kd_sub_kel")) {
        // nameOf adds kd_kel = $2, so a sub-group that belongs to another group is refused as
        // unknown.
        mSubGroupName =
            code.isEmpty()
                ? QString()
                : nameOf(QStringLiteral("orvena_db3.sub_kelompok"), QStringLiteral("kd_sub_kel"),
                         QStringLiteral("nama_sub_kelompok"), code, QStringLiteral("Master Sub Kelompok"),
                         QStringLiteral("kd_kel"), master.field(QStringLiteral("kd_kel")).value());
        mNameLabels.value(QStringLiteral("kd_sub_kel"))->setText(mSubGroupName);
        rebuildDescription();
    } else if (name == QLatin1String("kd_merk")) {
        mBrandName = code.isEmpty()
                         ? QString()
                         : nameOf(QStringLiteral("orvena_db3.merk"), QStringLiteral("kd_merk"),
                                  QStringLiteral("nama_merk"), code, QStringLiteral("Master Merk"));
        mNameLabels.value(QStringLiteral("kd_merk"))->setText(mBrandName);
        rebuildDescription();
    } else if (name == QLatin1String("kd_satuan")) {
        mUnitName = code.isEmpty() ? QString()
                                   : nameOf(QStringLiteral("orvena_db3.satuan"), QStringLiteral("kd_satuan"),
                                            QStringLiteral("satuan"), code, QStringLiteral("Master Satuan"));
        mNameLabels.value(QStringLiteral("kd_satuan"))->setText(mUnitName);
        rebuildDescription();
    } else if (name == QLatin1String("nama_item")) {
        rebuildDescription();
    } else if (name == QLatin1String("rasio")) {
        // A softcone item's ratio is the spring's weight and its "isi/Spring" the yarn on it, entered
        // separately; every other kind has one ratio, kept in both columns. The item's own kind decides,
        // not its group: dyed and dried yarns are grouped under the softcone group as well.
        QString kind = master.field(QStringLiteral("kd_jns_item")).asString();
        // A row without kd_jns_item falls back to the screen's kind.
        if (kind.isEmpty())
            kind = mKind;
        Field &second = master.field(QStringLiteral("rasio2"));
        // Example: a row of kind "20" with rasio 2.5 sets rasio2 to 2.5, while a row of kind
        // kKindSoftcone sets rasio2 to 0. The rasio2 write comes back through this method but
        // matches no branch.
        if (kind != kKindSoftcone)
            second.setValue(field.value());
        else
            second.setValue(0);
    } else if (name == QLatin1String("isresep")) {
        // Ticking or clearing isresep enables or disables the component grid at once.
        updateComponents();
    }
}

// The component grid is enabled only for a stored row whose isresep is "1": the master must be
// open, not empty and not being inserted. A new item therefore has to be posted first, and that is
// when QMasterAfterPost opens the detail.
void TOrganisasiItemFrm::updateComponents() {
    const Dataset &master = QMaster();
    const bool stored = master.isOpen() && !master.isEmpty() && master.state() != Dataset::State::Insert;
    const bool recipe = stored && master.field(QStringLiteral("isresep")).asString() == QLatin1String("1");
    mComponentGrid->setEnabled(recipe);
}

// Takes the highest code of this kind and adds one to the five characters after the two-character
// kind and the dot. For example, "10.00042" yields 42 and the proposal "10.00043". With no code
// yet, the proposal is the kind plus ".00001". If those characters are not a number, it aborts.
// max compares codes as text, and the zero padding to five digits keeps that order numeric.
QString TOrganisasiItemFrm::proposedCode() const {
    const QVariant highest = session().connection().scalar(
        QStringLiteral("select max(a.kd_item) as kode from orvena_db3.item a where kd_jns_item=$1"), {mKind},
        QStringLiteral("highest item code"));
    if (highest.isNull() || highest.toString().isEmpty())
        return mKind + QStringLiteral(".00001");
    const QString number = highest.toString().mid(3, 5);
    bool ok = false;
    const int value = number.toInt(&ok);
    if (!ok)
        throw Abort(QStringLiteral("'%1' is not a valid integer value").arg(number));
    return mKind + QLatin1Char('.') + QStringLiteral("%1").arg(value + 1, 5, 10, QLatin1Char('0'));
}

// Only an insert needs a code. The proposal is offered in an input prompt. A failing proposal
// query or a cancelled prompt stops the save. Whatever text is typed, which need not be the
// proposal, goes into kd_item through assign, and assign's result decides whether the save goes
// on.
bool TOrganisasiItemFrm::beforeSave() {
    if (QMaster().state() != Dataset::State::Insert)
        return true;
    QString proposal;
    if (!guarded([&] { proposal = proposedCode(); }))
        return false;
    const std::optional<QString> typed =
        Prompt::instance().input(QStringLiteral("Kode"), QStringLiteral("Kode : "), proposal);
    if (!typed)
        return false;
    return assign(QMaster(), QStringLiteral("kd_item"), *typed);
}

// The grid's open cell editor is pushed into the detail first, then a component row being edited
// is ended with checkBrowseMode. A failure there is caught by guarded and returns false, which
// stops the master save.
bool TOrganisasiItemFrm::commitEditors() {
    if (!mComponentGrid->commitEditor())
        return false;
    if (mDetail->isEditing())
        return guarded([this] { mDetail->checkBrowseMode(); });
    return true;
}

// An already open detail is left as it is; a closed one opens only now that the master row is
// stored.
void TOrganisasiItemFrm::QMasterAfterPost(Dataset &master) {
    Q_UNUSED(master)
    // A new item can take components now.
    guarded([this] {
        if (!mDetail->isOpen())
            mDetail->open();
    });
    updateComponents();
}

void TOrganisasiItemFrm::FormClose() {
    // Screens opened later read the changed items.
    if (session().QItemAll)
        session().QItemAll->close();
}

// Shared by the four label clicks. It opens the dataset the caller built and shows it in a
// RecordView. The view becomes the dataset's parent and deletes itself on close, so both go
// together. Fields starting with "nama" get 40 characters and the others 12. If opening fails, it
// returns null and the dataset stays a child of this screen. Closing the view re-reads the
// grouping names, since one may have been edited there.
RecordView *TOrganisasiItemFrm::openRecordView(Dataset *dataset, const QString &caption,
                                               const QVector<QPair<QString, QString>> &fields) {
    QVector<RecordViewField> viewFields;
    for (const auto &[field, title] : fields)
        viewFields.append({field, title, field.startsWith(QLatin1String("nama")) ? 40 : 12, false});
    if (!hasInputRight())
        dataset->setReadOnly(true);
    if (!guarded([dataset] { dataset->open(); }))
        return nullptr;
    auto *view = new RecordView(dataset, viewFields, RecordView::All, this);
    dataset->setParent(view);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(caption);
    auto *refresh = new QPushButton(QStringLiteral("Refresh"), view);
    refresh->setObjectName(QStringLiteral("BtnRefresh"));
    refresh->setAutoDefault(false);
    view->layout()->addWidget(refresh);
    // An edit in progress is ended through checkBrowseMode before the re-read, all inside guarded
    // so a failure shows instead of escaping.
    connect(refresh, &QPushButton::clicked, view, [this, dataset] {
        guarded([dataset] {
            dataset->checkBrowseMode();
            dataset->refresh();
        });
    });
    connect(view, &QDialog::finished, this, [this] { readNames(); });
    view->open();
    return view;
}

// Edits only groups of this screen's kind: the list is filtered by kind, and new groups get the
// kind as their default.
RecordView *TOrganisasiItemFrm::LabelKelompokClick() {
    auto *groups = new Dataset(session().connection(), this);
    groups->setObjectName(QStringLiteral("QKelompokEdit"));
    groups->setSql(QStringLiteral("select a.* from orvena_db3.kelompok a where a.kd_jns_item=:kd_jns_item "
                                  "order by a.nama_kelompok"));
    groups->setParam(QStringLiteral("kd_jns_item"), mKind);
    groups->setUpdateTable(QStringLiteral("orvena_db3.kelompok"), QStringLiteral("kd_kel"));
    groups->defineField(QStringLiteral("kd_kel")).setLabel(QStringLiteral("KODE")).setRequired(true);
    groups->defineField(QStringLiteral("nama_kelompok"))
        .setLabel(QStringLiteral("NAMA KELOMPOK"))
        .setRequired(true);
    groups->newRecord = [this](Dataset &row) {
        row.field(QStringLiteral("kd_jns_item")).setValue(mKind, true);
    };
    groups->beforePost = [](Dataset &row) {
        refuseExistingCode(row, QStringLiteral("orvena_db3.kelompok"), QStringLiteral("kd_kel"));
    };
    return openRecordView(groups, QStringLiteral("Master Kelompok"),
                          {{QStringLiteral("kd_kel"), QStringLiteral("KODE")},
                           {QStringLiteral("nama_kelompok"), QStringLiteral("NAMA KELOMPOK")}});
}

RecordView *TOrganisasiItemFrm::LabelSubKelompokClick() {
    // The group is fixed when the view opens, so the listed sub-groups and any new ones belong to
    // the master row's group at that moment. With no row the parameter is null, the list is empty,
    // and new rows get a null kd_kel.
    const QVariant group = QMaster().isOpen() && (QMaster().isEditing() || !QMaster().isEmpty())
                               ? QMaster().field(QStringLiteral("kd_kel")).value()
                               : QVariant();
    auto *subGroups = new Dataset(session().connection(), this);
    subGroups->setObjectName(QStringLiteral("QSubKelompokEdit"));
    subGroups->setSql(QStringLiteral("select a.* from orvena_db3.sub_kelompok a where a.kd_kel=:kd_kel "
                                     "order by a.nama_sub_kelompok"));
    subGroups->setParam(QStringLiteral("kd_kel"), group);
    subGroups->setUpdateTable(QStringLiteral("orvena_db3.sub_kelompok"), QStringLiteral("kd_sub_kel"));
    subGroups->defineField(QStringLiteral("kd_sub_kel")).setLabel(QStringLiteral("KODE")).setRequired(true);
    subGroups->defineField(QStringLiteral("nama_sub_kelompok"))
        .setLabel(QStringLiteral("NAMA SUB KELOMPOK"))
        .setRequired(true);
    subGroups->defineField(QStringLiteral("kd_kel")).setLabel(QStringLiteral("KELOMPOK")).setRequired(true);
    subGroups->newRecord = [group](Dataset &row) {
        row.field(QStringLiteral("kd_kel")).setValue(group, true);
    };
    subGroups->beforePost = [](Dataset &row) {
        refuseExistingCode(row, QStringLiteral("orvena_db3.sub_kelompok"), QStringLiteral("kd_sub_kel"));
    };
    return openRecordView(subGroups, QStringLiteral("Master Kelompok"),
                          {{QStringLiteral("kd_sub_kel"), QStringLiteral("KODE")},
                           {QStringLiteral("nama_sub_kelompok"), QStringLiteral("NAMA SUB KELOMPOK")}});
}

RecordView *TOrganisasiItemFrm::LabelMerkClick() {
    auto *brands = new Dataset(session().connection(), this);
    brands->setObjectName(QStringLiteral("QMerkEdit"));
    brands->setSql(QStringLiteral("select a.* from orvena_db3.merk a order by a.nama_merk"));
    brands->setUpdateTable(QStringLiteral("orvena_db3.merk"), QStringLiteral("kd_merk"));
    brands->defineField(QStringLiteral("kd_merk")).setLabel(QStringLiteral("KODE")).setRequired(true);
    brands->newRecord = [this](Dataset &row) {
        row.field(QStringLiteral("kd_jns_item")).setValue(mKind, true);
    };
    brands->beforePost = [](Dataset &row) {
        refuseExistingCode(row, QStringLiteral("orvena_db3.merk"), QStringLiteral("kd_merk"));
    };
    return openRecordView(brands, QStringLiteral("Master Merk"),
                          {{QStringLiteral("kd_merk"), QStringLiteral("KODE")},
                           {QStringLiteral("nama_merk"), QStringLiteral("NAMA MERK")}});
}

RecordView *TOrganisasiItemFrm::LabelSatuanClick() {
    auto *units = new Dataset(session().connection(), this);
    units->setObjectName(QStringLiteral("QSatuanEdit"));
    units->setSql(QStringLiteral("select a.* from orvena_db3.satuan a order by a.satuan"));
    units->setUpdateTable(QStringLiteral("orvena_db3.satuan"), QStringLiteral("kd_satuan"));
    units->defineField(QStringLiteral("kd_satuan")).setLabel(QStringLiteral("KODE")).setRequired(true);
    units->beforePost = [](Dataset &row) {
        refuseExistingCode(row, QStringLiteral("orvena_db3.satuan"), QStringLiteral("kd_satuan"));
    };
    RecordView *view = openRecordView(units, QStringLiteral("Master Satuan"),
                                      {{QStringLiteral("kd_satuan"), QStringLiteral("KODE")},
                                       {QStringLiteral("satuan"), QStringLiteral("SATUAN")}});
    // view is null when the dataset failed to open, and then no finished handler is attached.
    if (view) {
        // The session's unit list shows the changes too.
        connect(view, &QDialog::finished, this, [this] {
            if (session().QSatuan && session().QSatuan->isOpen())
                guarded([this] { session().QSatuan->refresh(); });
        });
    }
    return view;
}

// The barcode element sits 4 units right of the table and starts hidden; adjustReport shows it
// when the box is ticked.
report::Report TOrganisasiItemFrm::browseReport() const {
    using namespace report;
    using namespace report::build;
    Report r =
        MasterPrinting::listLayout(QStringLiteral("Master Item - Daftar"),
                                   {column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 22),
                                    column(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 75),
                                    column(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 20),
                                    column(QStringLiteral("RASIO"), QStringLiteral("RASIO"), 18,
                                           QStringLiteral("#,0.00####"), Qt::AlignRight)},
                                   false);
    // The item code as a barcode beside each row, printed when "Cetak dg. Barcode" is ticked.
    Element code =
        field(QStringLiteral("barcode"), QStringLiteral("KD_ITEM"), QRectF(r.tableWidth() + 4, 0.8, 42, 7));
    code.kind = ElementKind::Barcode;
    code.visible = false;
    r.band(QStringLiteral("detail"))->elements.append(code);
    return r;
}

// Input printing is left untouched. For the browse list the barcode follows the check box, and a
// visible barcode makes the detail band reach at least one unit below the barcode's bottom. With
// the barcode at top 0.8 and height 7, the bottom is 7.8, so the band is at least 8.8.
void TOrganisasiItemFrm::adjustReport(report::Report &layout, bool input) const {
    if (input)
        return;
    report::Band *detail = layout.band(QStringLiteral("detail"));
    report::Element *code = layout.element(QStringLiteral("detail"), QStringLiteral("barcode"));
    if (!detail || !code)
        return;
    code->visible = mBarcodeBox->isChecked();
    if (code->visible)
        detail->height = qMax(detail->height, code->geometry.bottom() + 1);
}

void TOrganisasiItemFrm::fillBrowseReportData(report::ReportData &data) const {
    Q_UNUSED(data)
}

report::Report TOrganisasiItemFrm::inputReport() const {
    using namespace report;
    using namespace report::build;
    Report r =
        MasterPrinting::listLayout(QStringLiteral("Master Item - Kartu"),
                                   {column(QStringLiteral("KD_ITEM2"), QStringLiteral("KODE"), 25),
                                    column(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA BARANG"), 80),
                                    column(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 25),
                                    column(QStringLiteral("QTY"), QStringLiteral("QTY"), 25,
                                           QStringLiteral("#,0.####"), Qt::AlignRight)},
                                   false);
    Band *title = r.band(QStringLiteral("title"));
    const double top = 14;
    auto line = [&](const QString &name, const QString &caption, double y) {
        title->elements.append(text(QStringLiteral("label_") + name, caption, QRectF(0, top + y, 35, 5)));
        title->elements.append(parameter(name, name, QRectF(35, top + y, 110, 5)));
    };
    title->elements.append(parameter(QStringLiteral("kd_item"), QStringLiteral("kd_item"),
                                     QRectF(0, top, 60, 8), QString(), Qt::AlignLeft,
                                     report::build::font(14, true)));
    title->elements.append(
        barcode(QStringLiteral("barcode"), QStringLiteral("kd_item"), QRectF(120, top, 70, 10)));
    line(QStringLiteral("nama_item"), QStringLiteral("Nama Barang"), 12);
    line(QStringLiteral("diskripsi"), QStringLiteral("Diskripsi"), 17);
    line(QStringLiteral("satuan"), QStringLiteral("Satuan"), 22);
    line(QStringLiteral("kelompok"), QStringLiteral("Kelompok"), 27);
    line(QStringLiteral("sub_kelompok"), QStringLiteral("Sub Kelompok"), 32);
    line(QStringLiteral("merk"), QStringLiteral("Merk/ Pabrik"), 37);
    line(QStringLiteral("rasio"), QStringLiteral("Rasio (Kg/Pcs)"), 42);
    line(QStringLiteral("lead_time"), QStringLiteral("Lead Time (Hari)"), 47);
    title->height = top + 55;
    return r;
}

// The component rows are always handed over, but the parameters are filled only when the master
// has a row. Five parameters come from master fields as displayed, so rasio prints in its display
// format. The other four are the cached names, which are as current as the last readNames or field
// change.
void TOrganisasiItemFrm::fillInputReportData(report::ReportData &data) const {
    data.rows = mComponentRows.get();
    const Dataset &master = QMaster();
    if (!master.isOpen() || master.isEmpty())
        return;
    for (const char *name : {"kd_item", "nama_item", "diskripsi", "lead_time", "rasio"})
        data.parameters.insert(QLatin1String(name), master.field(QLatin1String(name)).displayText());
    data.parameters.insert(QStringLiteral("satuan"), mUnitName);
    data.parameters.insert(QStringLiteral("kelompok"), mGroupName);
    data.parameters.insert(QStringLiteral("sub_kelompok"), mSubGroupName);
    data.parameters.insert(QStringLiteral("merk"), mBrandName);
}
