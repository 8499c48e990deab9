#pragma once

#include "rights/screenform.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <memory>

class BrowseList;
class DataGrid;
class Dataset;
class DocumentSession;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace report {
class Report;
class ReportLayoutStore;
} // namespace report

// The stock card of one report row between two dates (TKartuStokBBFrm), or of one item and colour
// (TKartuStokBBWarnaFrm): the item's name, ratio and unit, the posted ledger lines the row counts (the
// database's card functions, one per kind of card: softcone results, dyeing, drying, the coloured-yarn
// warehouse's stock places) in the row's period, their sums, and the movement and closing from the opening the
// caller gives. "&Print" prints the card with a running balance in "SALDO". Opened only by other screens.
class TKartuStokBBFrm : public QWidget, public ScreenForm {
    Q_OBJECT
public:
    // What the opener hands over.
    struct Request {
        QString rightsName; // the caller's header text, under which the rights are looked up
        QString itemCode;
        QString stageCode;
        QString colour;     // the colour card: the colour's name ("" rows without a colour)
        QString batch;      // the colour card at the dyeing stage: the batch, "" or "ALL" every batch
        // The side of the stage the card reads ("LOKASI" its stock, "PROSES" its supply); "" every line of
        // the stage. A report row's card reads the side the row counts, so both close alike.
        QString side;
        double openingPcs = 0;
        double openingKg = 0;
        QDate end;
        QDate start;
        // Where the row's period ends (exclusive) at the warehouse; invalid: the end date's last second counts.
        QDateTime until;
    };

    TKartuStokBBFrm(DocumentSession &session, const Request &request, bool perColour = false,
                    QWidget *parent = nullptr);
    ~TKartuStokBBFrm() override;

    const Request &request() const { return mRequest; }
    bool isPerColour() const { return mPerColour; }
    QVector<ScreenGrid> screenGrids() const override;

    Dataset &QItem() const { return *mItem; }
    Dataset &QKartu() const { return *mLines; }
    DataGrid *grid() const;
    QLabel *label(const QString &objectName) const;
    QPushButton *button(const QString &objectName) const;
    QCheckBox *fixedBox() const { return mFixed; }
    QLabel *headerPanel() const { return mHeader; }
    QSpinBox *rowHeightBox() const { return mRowHeight; }

    double totalIn() const { return mInKg; }
    double totalOut() const { return mOutKg; }
    double closingKg() const { return mRequest.openingKg + mInKg - mOutKg; }
    double closingPcs() const { return mRequest.openingPcs + mInPcs - mOutPcs; }

    // "Refresh": reads the item and the lines, sums them, shows the figures and enables "&Print".
    bool BtnRefreshClick();
    void BtnPrintClick();
    void BtnDesignClick();
    // "&Lacak": "Lacak Batch" started from the document of the current line.
    void BtnLacakClick();
    // The colour card's "&Export"; the path written, "" when cancelled or failed.
    QString BtnExportClick();
    void FontLabelClick();

    // The card's print layout, as declared (the designer may change it).
    report::Report printLayout() const;
    QString layoutKey() const;

    // The figure format of the labels and footers ("#,##0.######;(#,##0.######); ").
    static const QString FigureFormat;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fillPrintData(struct PrintRun &run);
    DocumentSession &mSession;
    Request mRequest;
    bool mPerColour = false;
    std::unique_ptr<Dataset> mItem;
    std::unique_ptr<Dataset> mLines;
    std::unique_ptr<report::ReportLayoutStore> mLayoutStore;
    BrowseList *mList = nullptr;
    QLabel *mHeader = nullptr;
    QCheckBox *mFixed = nullptr;
    QSpinBox *mRowHeight = nullptr;
    QLabel *mFontLabel = nullptr;
    double mInKg = 0, mInPcs = 0, mOutKg = 0, mOutPcs = 0;
};

// The per-colour card is the same screen with the colour's lines; its own class name for the rights and the
// grid settings.
class TKartuStokBBWarnaFrm : public TKartuStokBBFrm {
    Q_OBJECT
public:
    TKartuStokBBWarnaFrm(DocumentSession &session, const Request &request, QWidget *parent = nullptr)
        : TKartuStokBBFrm(session, request, true, parent) {}
};

// The openers: rights of `request.rightsName`, create, caption, grid settings under the caption + "1",
// Refresh, show. Each call makes a new card. nullptr without a session.
TKartuStokBBFrm *openKartuStokBB(const TKartuStokBBFrm::Request &request);
TKartuStokBBFrm *openKartuStokBBWarna(const TKartuStokBBFrm::Request &request);
