#pragma once

#include "core/report/report.h"
#include "rights/screenform.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <memory>
#include <optional>

class DocumentSession;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class QModelIndex;

namespace report {
class ReportLayoutStore;
}

// "Lacak Batch": the way of a dyeing batch, a softcone lot, a document or one document line through the
// department, as a tree: the start point, where the yarn came from (backward, the nearest step first) and
// where it went (forward), each step with its document lines and what went in, what came out and the loss.
// The clerk chooses what he starts from, types it and presses Enter or "&Lacak"; a double click on a
// document line opens that document on its own screen, read-only. "&Export" writes the tree in the lists'
// formats, "&Print" prints it on A4.
class TLacakBatchFrm : public QWidget, public ScreenForm {
    Q_OBJECT
public:
    // What the trace starts from (the order of the "Mulai dari" choices).
    enum class Start { Batch, Lot, Nota, Line };

    explicit TLacakBatchFrm(DocumentSession &session, QWidget *parent = nullptr);
    ~TLacakBatchFrm() override;

    // Codes from an opening: none, or the start kind ("BATCH", "LOT", "NOTA", "BARIS"), its value and, for a
    // line, its line family ("bukti", "bukti_mkl", "bukti4"); a start given is traced at once.
    void setScreenCodes(const QStringList &codes) override;
    void setHeaderText(const QString &text) override;

    // A start point: its kind and the value the server takes (a line's IBUKTI_DETAIL with its line family),
    // and for a batch the item and colour it is narrowed to, as a row of a period screen per batch names them
    // (the colour as the row shows it, "" for none): the same batch number is used for other items and colours.
    struct StartPoint {
        Start kind = Start::Batch;
        QString value;
        QString lineFamily;
        QString item;
        std::optional<QString> colour;
        bool narrowed() const { return kind == Start::Batch && !item.isEmpty() && colour.has_value(); }
    };

    // Traces a start point as "&Lacak" does; false (with the message shown) when it names nothing. "Mulai
    // dari" then shows what the tree on show was traced from.
    bool trace(const StartPoint &start);
    bool trace(Start start, const QString &value, const QString &lineFamily = {});
    // "&Lacak" and Enter in the value: traces the chosen kind and the typed value.
    bool BtnLacakClick();
    // Opens the document of a tree node read-only; false for a node that is not a document line.
    bool openDocument(const QModelIndex &index);
    void BtnExportClick();
    void BtnPrintClick();

    QComboBox *startKind() const { return mKind; }
    QLineEdit *startValue() const { return mValue; }
    // Beside the value: the item and colour a batch is narrowed to (hidden when it is not).
    QLabel *startNarrowing() const { return mNarrowing; }
    QTreeView *tree() const { return mTree; }
    QStandardItemModel *model() const { return mModel; }
    QPushButton *button(const QString &objectName) const;
    QLabel *headerPanel() const { return mHeader; }

    // The tree's columns.
    enum Column { Uraian, Tanggal, Transaksi, Tempat, Warna, Batch, Lot, Kg, Pcs, Posting, KgMasuk, SisaKg,
                  SusutKg, SusutPersen, Keterangan, ColumnCount };

    // The print layout as declared here (a stored layout of the same key replaces it when printing).
    report::Report printLayout() const;

protected:
    // Enter on a document line opens it, as a double click does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Node {
        int level = 0;
        QVector<QVariant> values; // by Column
    };
    // The tree's nodes in the order shown, with their depth.
    QVector<Node> flatNodes() const;
    QString startText() const;
    // The user chose another kind or typed another value: the start on show no longer holds for "&Lacak".
    void dropHeldStart(bool keepValue);

    DocumentSession &mSession;
    std::unique_ptr<report::ReportLayoutStore> mLayoutStore;
    QLabel *mHeader = nullptr;
    QComboBox *mKind = nullptr;
    QLineEdit *mValue = nullptr;
    QLabel *mNarrowing = nullptr;
    // The start point of the tree on show, as "&Lacak" traces it again while "Mulai dari" is unchanged.
    StartPoint mHeld;
    bool mHolding = false;
    QTreeView *mTree = nullptr;
    QStandardItemModel *mModel = nullptr;
    QLabel *mStatus = nullptr;
    QLabel *mDataUpTo = nullptr;
    // The start point of the tree on show, as the title of its export and print.
    QString mTraced;
    QDate mFirstDay, mLastDay;
};

// The opening routine of the menu entry (and of the documents' "&Lacak": codes as setScreenCodes).
QWidget *openLacakBatchFrm(const QString &menuItem, const QString &caption, const QStringList &codes);
