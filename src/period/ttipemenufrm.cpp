/*
 * Sets up the menu-type screen on top of RightsScreen. A declaration hands the base its browse,
 * master and detail queries, tables and key fields. The constructor adds the type and description
 * editors, bound to master fields, and a print button. BuatMenu flattens the main menu into one
 * JSON array and passes it with the type to a single database function. It then reopens the detail
 * so the grid shows the rebuilt items. The print handler lays out a numbered one-column report
 * over the open detail rows, with the master's type as a report parameter.
 */
#include "ttipemenufrm.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/prompt.h"
#include "core/report/datasetrowsource.h"
#include "core/report/reportbuilder.h"
#include "rights/menutree.h"
#include "session/tdmfrm.h"
#include "widgets/fieldbinder.h"
#include "widgets/reportpreview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The browse query ends in the :vorder placeholder, which takes an ordering. defaultOrder is the
// starting one and sortFields names the columns it may sort on. Master and detail are both tied to
// a type through :tipe.
RightsDeclaration typeDeclaration() {
    RightsDeclaration d;
    d.caption = QStringLiteral("Tipe Menu");
    d.browseSql = QStringLiteral("select * from orvena_db3.menu_tipe :vorder");
    d.defaultOrder = QStringLiteral("order by tipe");
    d.sortFields = {QStringLiteral("tipe"), QStringLiteral("keterangan")};
    d.browseColumns = {{QStringLiteral("tipe"), 16, QStringLiteral("TIPE")},
                       {QStringLiteral("keterangan"), 70, QStringLiteral("KETERANGAN")}};
    d.masterSql = QStringLiteral("select a.* from orvena_db3.menu_tipe a where a.tipe=:tipe");
    d.masterTable = QStringLiteral("orvena_db3.menu_tipe");
    d.keyField = QStringLiteral("tipe");
    d.nameField = QStringLiteral("keterangan");
    // Items come back in imenu order, which is also the detail key, so the grid and the printout
    // keep the order the menu was sent in.
    d.detailSql = QStringLiteral("select a.* from orvena_db3.menu_tipe_detail a where a.tipe=:tipe order by a.imenu");
    d.detailTable = QStringLiteral("orvena_db3.menu_tipe_detail");
    d.detailKey = QStringLiteral("imenu");
    d.indentUnit = 3;
    d.nameWidth = 62;
    return d;
}

} // namespace

TTipeMenuFrm::TTipeMenuFrm(TDMFrm &session, QWidget *parent)
    : RightsScreen(session, typeDeclaration(), parent) {
    // The size of 16 matches the editor's maximum length below, so any typed type fits the column;
    // the type is required, the description is not.
    QMaster().defineField(QStringLiteral("tipe")).setLabel(QStringLiteral("Tipe")).setRequired(true).setSize(16);
    QMaster().defineField(QStringLiteral("keterangan")).setLabel(QStringLiteral("Keterangan")).setSize(255);
    mType = new QLineEdit(this);
    mType->setObjectName(QStringLiteral("ETipe"));
    mType->setMaxLength(16);
    mDescription = new QPlainTextEdit(this);
    mDescription->setObjectName(QStringLiteral("EKeterangan"));
    mDescription->setMaximumHeight(60);
    // Binding ties each editor to its master field, so edits go into the current master row rather
    // than being read back from the widgets.
    binder()->bindLineEdit(mType, QStringLiteral("tipe"));
    binder()->bindPlainText(mDescription, QStringLiteral("keterangan"));
    form()->addWidget(new QLabel(QStringLiteral("Tipe"), this), 0, 0);
    form()->addWidget(mType, 0, 1);
    form()->addWidget(new QLabel(QStringLiteral("Keterangan"), this), 1, 0);
    form()->addWidget(mDescription, 1, 1);

    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("BtnPrintBrowse"));
    // Auto-default is off so Enter pressed in an editor does not trigger printing.
    print->setAutoDefault(false);
    inputButtons()->addWidget(print);
    // The click runs inside guarded because the print handler throws Abort when there are no
    // items.
    connect(print, &QPushButton::clicked, this, [this] { guarded([this] { BtnPrintBrowseClick(); }); });
}

// Gives the base the name and depth of a detail row; lvl is narrowed to int.
QPair<QString, int> TTipeMenuFrm::menuOfRow(Dataset &detail) const {
    return {detail.field(QStringLiteral("nama_menu")).asString(),
            int(detail.field(QStringLiteral("lvl")).asInteger())};
}

void TTipeMenuFrm::BuatMenu() {
    Dataset &master = QMaster();
    Dataset &items = QDetail();
    // Without an open master row carrying a non-empty type there is nothing to build for, so the
    // method returns without a message.
    if (!master.isOpen() || master.isEmpty() || master.field(QStringLiteral("tipe")).asString().isEmpty())
        return;
    const QString type = master.field(QStringLiteral("tipe")).asString();
    // The detail is opened here only to learn whether the type already has items.
    if (!items.isOpen())
        items.open();
    // Existing items need a Yes to the warning; No returns before anything is sent.
    if (!items.isEmpty() && !askYesNo(rebuildQuestion(type), Prompt::Icon::Warning))
        return;
    // The whole list at once: the database rebuilds the type's items in one step and keeps its users' own
    // rights (a failure leaves the items as they were).
    QJsonArray menu;
    // Each entry becomes {c: name, n: caption without its hotkey, l: groupIndex}, appended in the
    // order mainMenuItemsInOrder yields them.
    for (const MenuEntry *entry : mainMenuItemsInOrder())
        menu.append(QJsonObject{{QStringLiteral("c"), entry->name},
                                {QStringLiteral("n"), captionWithoutHotkey(entry->caption)},
                                {QStringLiteral("l"), entry->groupIndex}});
    // The type and the compact JSON text go as bound parameters $1 and $2, and the second is cast
    // to jsonb in the database. The third argument labels the call.
    session().connection().exec(QStringLiteral("select orvena_db3.buat_menu_tipe($1, $2::jsonb)"),
                                {type, QString::fromUtf8(QJsonDocument(menu).toJson(QJsonDocument::Compact))},
                                QStringLiteral("Buat menu"));
    // Closing and reopening re-reads the items, so the grid shows what the database built.
    items.close();
    items.open();
}

// QString::arg replaces both %1 markers. For type "ADM" the text reads "Menu tipe ADM dibuat
// lagi…" and "Hak user bertipe ADM…".
QString TTipeMenuFrm::rebuildQuestion(const QString &type) {
    return QStringLiteral("Detail sudah ada, hapus dan buat lagi ?\n\n"
                          "Menu tipe %1 dibuat lagi dari menu program, semua hak \"1\". "
                          "Hak user bertipe %1 tidak berubah: menu yang baru masuk ke user tanpa hak, "
                          "menu yang sudah tidak ada di program dihapus dari user.")
        .arg(type);
}

void TTipeMenuFrm::BtnPrintBrowseClick() {
    using namespace report;
    using namespace report::build;
    Dataset &items = QDetail();
    // A closed or empty detail aborts with "Tidak ada data!" before any layout is built.
    if (!items.isOpen() || items.isEmpty())
        throw Abort(QStringLiteral("Tidak ada data!"));
    Report layout;
    layout.name = QStringLiteral("MENU");
    layout.page.setPaper(QStringLiteral("A4"));
    layout.rowNumbering = RowNumbering::Continuous;
    // Two columns: a running row number 12 wide and cnama_menu 150 wide.
    layout.columns = {rowNumberColumn(QStringLiteral("NO"), 12), column(QStringLiteral("cnama_menu"),
                                                                        QStringLiteral("MENU"), 150)};
    Band title = band(QStringLiteral("title"), BandKind::Title, 14, build::font(8));
    title.elements.append(text(QStringLiteral("judul"), QStringLiteral("MENU"), QRectF(0, 0, 190, 7),
                               Qt::AlignHCenter, build::font(12, true)));
    // A rule of 60 '=' characters sits under the title.
    title.elements.append(text(QStringLiteral("garis"), QString(60, QLatin1Char('=')), QRectF(0, 7, 190, 5),
                               Qt::AlignHCenter));
    title.elements.append(parameter(QStringLiteral("tipe"), QStringLiteral("tipe"), QRectF(0, 9, 100, 4)));
    layout.bands.append(title);
    Band heads = band(QStringLiteral("judulKolom"), BandKind::ColumnHeader, 6, build::font(8, true),
                      ColumnRow::Titles);
    layout.bands.append(heads);
    Band detail = band(QStringLiteral("detail"), BandKind::Detail, 5, build::font(8), ColumnRow::Cells);
    layout.bands.append(detail);
    Band footer = band(QStringLiteral("kakiHalaman"), BandKind::PageFooter, 6, build::font(7));
    Element page = system(QStringLiteral("halaman"), SystemValue::PageNumber, QRectF(140, 1.5, 50, 4),
                          QStringLiteral("Hal : "), Qt::AlignRight);
    page.format = QStringLiteral("#");
    footer.elements.append(page);
    layout.bands.append(footer);

    DatasetRowSource rows(items);
    ReportData data;
    data.rows = &rows;
    data.reportName = layout.name;
    // The value comes from the master's current type and feeds the "tipe" parameter element placed
    // in the title band.
    data.parameters.insert(QStringLiteral("tipe"), QMaster().field(QStringLiteral("tipe")).value());
    previewReport(layout, data, this);
}
