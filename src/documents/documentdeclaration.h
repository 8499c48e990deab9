#pragma once

#include "widgets/browselist.h"
#include "widgets/datagrid.h"
#include "widgets/exportdialogue.h"
#include "widgets/lookuplist.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Dataset;
class DocumentScreen;
class Field;

// ---------------------------------------------------------------------------------------------------------
// What a member screen declares. A transaction screen is a DocumentScreen subclass whose constructor fills a
// DocumentDeclaration and hands it to declare(); it overrides nothing else unless its rules need code that a
// declaration cannot hold (then it uses the hooks below, which get the screen and the dataset concerned).
//
// Order of a member's life: the opening routine (openDocumentScreen) looks up the rights, creates the member
// (its constructor declares), shows the input page, makes the data read-only without the input right, sets
// the caption and codes, opens the transaction type, restores the grid settings and shows the screen.
// ---------------------------------------------------------------------------------------------------------

// The tables and numbering of one document family.
struct DocumentFamily {
    QString headerTable;
    QString lineTable;
    // Register sequences for new headers and lines; empty where the database assigns the number on insert
    // (the row is read back).
    QString headerSequence;
    QString lineSequence;
    // "orvena_db3.fno_urut", or "orvena_db3.fno_urut2" for jet dyeing.
    QString numberingFunction = QStringLiteral("orvena_db3.fno_urut");

    static DocumentFamily production();  // bukti / bukti_detail, no_register for both
    static DocumentFamily tollDyeing();  // bukti_mkl / bukti_detail_mkl, ibukti_mkl and no_register
    static DocumentFamily warehouse();   // bukti4 / bukti_detail4, no_register for both
    static DocumentFamily jetDyeing();   // bukti2 / bukti_detail2, no_register4, fno_urut2
    static DocumentFamily archived();    // bukti_2017 / bukti_detail_2017, no_register
};

// A drop-down list bound to a field: the field's cell (or header editor) opens it, choosing a row sets the
// field to the row's key and runs `chosen` to copy further values. `sql` is the list's query with bound
// parameters only; `bind` sets them before every opening (the list is re-queried each time it opens).
struct LookupDeclaration {
    QString field;      // the field of the header or line that the list fills
    QString name;       // dataset name ("QItem", "QMesin", "QWarna", "QDivisi")
    QString sql;
    QVector<LookupColumn> columns;
    QString keyField;   // the list's column whose value goes into `field`
    bool filter = false; // offers "&Filter" (the text is kept while the screen is open)
    std::function<void(DocumentScreen &screen, Dataset &list, const QString &filter)> bind;
    // Line lists only: whether entering the empty cell by Enter or Tab opens the list (unset: always). A
    // column the document may leave empty says no, so the clerk passes it without a key more.
    std::function<bool(DocumentScreen &screen)> opensOnEntry;
    // After the key was assigned; the target dataset is in edit or insert state.
    std::function<void(DocumentScreen &screen, const Dataset &list, Dataset &target)> chosen;
};

// A header field on the input page.
struct HeaderField {
    enum class Kind { Text, DateTime, Choice, Lookup, Memo };
    HeaderField(QString field = {}, QString caption = {}, Kind kind = Kind::Text, int width = 20,
                QStringList choices = {}, bool lockedOnceLines = false, bool readOnly = false)
        : field(std::move(field)), caption(std::move(caption)), kind(kind), width(width),
          choices(std::move(choices)), lockedOnceLines(lockedOnceLines), readOnly(readOnly)
    {
    }
    QString field;
    QString caption;
    Kind kind = Kind::Text;
    int width = 20;                // characters
    QStringList choices;           // Choice: the values offered
    bool lockedOnceLines = false;  // editable only while a new header has no line (date, process kind)
    bool readOnly = false;
};

// One rule of a save, run in the declared order. A rule applies when `when` returns true (always when it is
// unset). Refuse: shows `message`, runs `effect`, and refuses the save. Warn: shows `message`, runs
// `effect`, and the save goes on. Compute: runs `effect` and goes on (no message).
struct SaveRule {
    enum class Kind { Refuse, Warn, Compute };
    Kind kind = Kind::Refuse;
    QString message;
    std::function<bool(const Dataset &row)> when;
    std::function<void(Dataset &row)> effect;

    static SaveRule refuse(QString message, std::function<bool(const Dataset &)> when,
                           std::function<void(Dataset &)> effect = {});
    static SaveRule warn(QString message, std::function<bool(const Dataset &)> when,
                         std::function<void(Dataset &)> effect = {});
    static SaveRule compute(std::function<void(Dataset &)> effect);
    // Refuses with `message` when the field is empty (text) or null.
    static SaveRule requireFilled(const QString &field, QString message);
    // Refuses with `message` when the numeric field is 0 or null.
    static SaveRule requireNonZero(const QString &field, QString message);
};

// A footer that sums a column: `field` of the rows (browse) or of the totals query (line grid), shown under
// the grid column `underField` with the number picture `format`.
using FooterSum = BrowseFooter;

// One export button of the browse page ("&Export").
struct ExportButton {
    ExportButton(ExportDialogue::Variant variant = ExportDialogue::Variant::Html, QString title = {})
        : variant(variant), title(std::move(title))
    {
    }
    ExportDialogue::Variant variant = ExportDialogue::Variant::Html;
    QString title;                 // the fixed title of the XLK variants ("HASIL CELUP")
    bool forceFormat = false;      // write `format` whatever the chosen name (794 writes HTML as XLK)
    ExportDialogue::FileFormat format = ExportDialogue::FileFormat::Html;
    bool ignoresRight = false;     // shown also without the export right (688)
};

// How the browse period starts and moves.
enum class PeriodRule {
    ServerDates, // both start at the server date; a new start moves the end to the end of its month
    MonthDates,  // start at the workstation date, end at the end of that month; a new start moves the end
    DayDates     // both at the workstation date; a new start sets the end to it; an earlier end is reset
};

struct DocumentDeclaration {
    // Browse: the view "orvena_db3.v" + component name (lower case) unless `browseView` is given, its date
    // column, its columns and footers.
    QString componentName;
    QString browseView;
    // When set, the view the list reads for a refresh that starts on `start` (members whose list switches
    // to newer views for periods from a given date); it must have the columns of the browse view.
    std::function<QString(const QDate &start)> browseViewFor;
    QString browseDateField = QStringLiteral("tgl");
    QVector<GridColumn> browseColumns;
    QVector<FooterSum> browseFooters;
    bool browseFootersShown = true;

    DocumentFamily family = DocumentFamily::production();
    QString headerDatasetName = QStringLiteral("QMaster");
    QString lineDatasetName = QStringLiteral("QDetail");

    // Input page.
    QVector<HeaderField> headerFields;
    QString referenceField = QStringLiteral("no_bukti"); // the cursor goes here on a new document
    QVector<GridColumn> lineColumns;
    // Calculated line fields (not stored), filled by `lineCalcFields`.
    QVector<QPair<QString, int>> calculatedLineFields; // name, FieldType as int
    std::function<void(DocumentScreen &screen, Dataset &line)> lineCalcFields;
    // Display formats of line fields ("#,0.00;-#,0.00;-").
    QVector<QPair<QString, QString>> lineFormats;
    QVector<LookupDeclaration> headerLookups;
    QVector<LookupDeclaration> lineLookups;
    // Totals of the open document: the query (bound :ibukti) and its footers.
    QString totalsSql;
    QVector<FooterSum> lineFooters;
    bool lineFootersShown = true;
    QString notice; // the red notice on the input page

    // Defaults and rules, after the common ones.
    std::function<void(DocumentScreen &screen, Dataset &header)> headerDefaults;
    std::function<void(DocumentScreen &screen, Dataset &line)> lineDefaults;
    QVector<SaveRule> headerRules; // after the four common header checks
    QVector<SaveRule> headerRulesBeforeGroup; // between the shift check and the group check
    QVector<SaveRule> lineRules;
    std::function<void(DocumentScreen &screen, Field &field)> headerFieldChange;
    std::function<void(DocumentScreen &screen, Field &field)> lineFieldChange;
    // The stage code whose "-00000" place a new line takes (index into the screen's stage codes).
    int lineLocationStage = 1;

    // Departures from the common behaviour.
    PeriodRule periodRule = PeriodRule::ServerDates;
    QString periodEndMessage;          // DayDates: shown when the end is set before the start
    bool afterPostingProcedure = false; // "Proc": proc_update_po(no_bukti) after posting
    bool sopPage = true;
    bool inputHoursRule = true;
    QString inputHoursMessage = QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam ");
    bool inputHoursMessageNamesEnd = true; // the message is followed by the end of the input hours
    bool numberSearchChecksCode = true;
    // The number search compares with the screen's own transaction code (also with no document open)
    // instead of the open document's.
    bool numberSearchChecksScreenCode = false;
    bool cellColours = true;
    bool newKeepsUnposted = false;      // Yes to "Data belum di-POSTING, batalkan ?" leaves it stored
    bool numberAnyUnnumbered = false;   // number every existing unnumbered header, posted or not
    bool dateStaysEditable = false;
    bool printsStraightToPreview = false;
    QString fixedHeaderPanelText;       // the header panel keeps this text instead of code + name
    QString refreshCaption = QStringLiteral("Oke");
    QVector<ExportButton> exports{ExportButton{}};
    bool browsePrintShown = true;

    // Printing: the browse report, the document report (A4 / A5, preview or printer) and the designer.
    std::function<void(DocumentScreen &screen)> printBrowse;
    std::function<void(DocumentScreen &screen, bool a4, bool preview)> printDocument;
    std::function<void(DocumentScreen &screen)> designBrowse;
};

