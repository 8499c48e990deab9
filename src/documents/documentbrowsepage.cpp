// The browse page of the document screen: the period ("Tgl. Awal" S/D "Tgl. Akhir") with its rules, the
// input-hours rule, the list's refresh, sorting and search, opening a listed document, fonts, row heights and
// export.
#include "documentscreen.h"

#include "documentscreenparts.h"
#include "documentsession.h"
#include "widgets/gridexport.h"
#include "routines.h"
#include "rights/menutree.h"
#include "rights/screenopening.h"
#include "rights/screenregistry.h"

#include "core/connection.h"
#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "widgets/datepicker.h"
#include "widgets/fieldbinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>


using namespace DocumentTexts;
using namespace DocumentParts;

// Builds the period row, the list and the button bar, and installs the list's hooks canRefresh,
// canSearch and bindParameters. Most clicks go through connectGuarded; the spin box, Close and the
// search-mode signal connect directly.
void DocumentScreen::buildBrowsePage(QWidget *page)
{
    mStart = new DatePicker(page);
    mStart->setObjectName(QStringLiteral("vTglAwal"));
    mEnd = new DatePicker(page);
    mEnd->setObjectName(QStringLiteral("vTglAkhir"));
    auto *ok = new QPushButton(QStringLiteral("Oke"), page);
    ok->setObjectName(QStringLiteral("BtnOk"));
    auto *find = new QPushButton(QStringLiteral("&Mode Cari"), page);
    find->setObjectName(QStringLiteral("BtnFind"));
    auto *ok2 = new QPushButton(QStringLiteral("O&ke"), page);
    ok2->setObjectName(QStringLiteral("BtnOk2"));
    // Stays disabled until the list enters search mode; searchModeChanged toggles it.
    ok2->setEnabled(false);
    auto *spacing = new QPushButton(QStringLiteral("Spasi (%)"), page);
    spacing->setObjectName(QStringLiteral("Label5"));
    spacing->setFlat(true);
    mBrowseSpin = new QSpinBox(page);
    mBrowseSpin->setObjectName(QStringLiteral("wwDBSpinLine2"));
    // Row heights step through 100, 200, 300 and 400 percent.
    mBrowseSpin->setRange(100, 400);
    mBrowseSpin->setSingleStep(100);
    mBrowseList = new BrowseList(page);
    mBrowseList->setSearchClearsFooter(QStringLiteral("nilai"));
    // The document lists show their sums as the rows above them are shown.
    mBrowseList->setFootersInColumnPictures(true);

    // The list's navigator moves into the button bar, before the screen's own buttons.
    auto *navigator = new QHBoxLayout;
    navigator->addWidget(mBrowseList->navigator());
    navigator->addStretch();
    auto *design = new QPushButton(QStringLiteral("Design"), page);
    design->setObjectName(QStringLiteral("BtnDesign2"));
    auto *print = new QPushButton(QStringLiteral("&Print"), page);
    print->setObjectName(QStringLiteral("BtnPrintBrowse"));
    auto *close = new QPushButton(QStringLiteral("&Close"), page);
    close->setObjectName(QStringLiteral("BtnClose2"));
    navigator->addWidget(design);
    mExportButtons.clear();
    navigator->addWidget(print);
    navigator->addWidget(close);

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), page));
    period->addWidget(mStart);
    period->addWidget(new QLabel(QStringLiteral("S/D"), page));
    period->addWidget(mEnd);
    period->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), page));
    period->addWidget(ok);
    period->addSpacing(12);
    period->addWidget(find);
    period->addWidget(ok2);
    period->addStretch();
    period->addWidget(spacing);
    period->addWidget(mBrowseSpin);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(period);
    layout->addWidget(mBrowseList, 1);
    layout->addLayout(navigator);

    connectGuarded(ok, &QPushButton::clicked, &DocumentScreen::BtnOkClick);
    connectGuarded(find, &QPushButton::clicked, &DocumentScreen::BtnFindClick);
    connectGuarded(ok2, &QPushButton::clicked, &DocumentScreen::BtnOk2Click);
    connectGuarded(spacing, &QPushButton::clicked, &DocumentScreen::Label5Click);
    // The spin box passes its value straight to wwDBSpinLine2Change as the row-height percent.
    connect(mBrowseSpin, &QSpinBox::valueChanged, this, &DocumentScreen::wwDBSpinLine2Change);
    connectGuarded(design, &QPushButton::clicked, &DocumentScreen::BtnDesign2Click);
    connectGuarded(print, &QPushButton::clicked, &DocumentScreen::BtnPrintBrowseClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connectGuarded(mBrowseList, &BrowseList::rowActivated, &DocumentScreen::wwDBGrid2DblClick);
    connect(mBrowseList, &BrowseList::searchModeChanged, ok2, &QPushButton::setEnabled);
    connectGuarded(mStart, &QDateTimeEdit::dateChanged, &DocumentScreen::vTglAwalChange);
    connectGuarded(mEnd, &QDateTimeEdit::dateChanged, &DocumentScreen::vTglAkhirChange);

    // Refresh and search: the input-hours rule first, then the period.
    mBrowseList->canRefresh = [this] {
        // When the input-hours rule refuses, the period is not checked, and inputHoursRefuse has
        // already shown its own message.
        if (mDeclaration.inputHoursRule && inputHoursRefuse())
            return false;
        if (!periodValid()) {
            showMessage(kPeriodWrong, Prompt::Icon::Warning);
            return false;
        }
        return true;
    };
    // Searching checks only the period; the input-hours rule does not apply to it.
    mBrowseList->canSearch = [this] {
        if (!periodValid()) {
            showMessage(kPeriodWrong, Prompt::Icon::Warning);
            return false;
        }
        return true;
    };
    // Runs before each query. When browseViewFor is set, the SQL is rebuilt for the view chosen by
    // the start date. The start is bound at midnight and the end through endOfDay, so the end
    // date's whole day is included.
    mBrowseList->bindParameters = [this](Dataset &list) {
        if (mDeclaration.browseViewFor)
            list.setSql(browseSql(mDeclaration.browseViewFor(mStart->pickedDate())));
        list.setParam(QStringLiteral("pawal"), QDateTime(mStart->pickedDate(), QTime(0, 0)));
        list.setParam(QStringLiteral("pakhir"), endOfDay(mEnd->pickedDate()));
        list.setParam(QStringLiteral("kd_transaksi"), mTransactionCode);
    };
}

void DocumentScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag is set before FormShow runs. The date-change handlers return while it is unset, so
    // only later date edits reach them.
    if (!mShownOnce) {
        mShownOnce = true;
        runGuarded([this] { FormShow(); });
        // The clerk types at once: the focus goes where the page shown takes input, once the window is in
        // place (unless the clerk or the program has put it in the screen meanwhile).
        QTimer::singleShot(0, this, [this] {
            QWidget *focus = QApplication::focusWidget();
            if (!focus || !isAncestorOf(focus))
                focusPage();
        });
    }
}

void DocumentScreen::FormShow()
{
    // Blocking both pickers keeps the defaults set here from running vTglAwalChange and
    // vTglAkhirChange.
    QSignalBlocker blockStart(mStart), blockEnd(mEnd);
    switch (mDeclaration.periodRule) {
    case PeriodRule::ServerDates: {
        QDate today;
        try {
            // If the server time cannot be read, the local date is used instead.
            today = mSession.serverNow().date();
        } catch (const DbError &) {
            today = QDate::currentDate();
        }
        mStart->setPickedDate(today);
        mEnd->setPickedDate(today);
        break;
    }
    case PeriodRule::MonthDates:
        mStart->setPickedDate(QDate::currentDate());
        // The start is today, not the first of the month; for example, 10 May gives 10 May to
        // lastDayOfMonth of 10 May.
        mEnd->setPickedDate(lastDayOfMonth(QDate::currentDate()));
        break;
    case PeriodRule::DayDates:
        mStart->setPickedDate(QDate::currentDate());
        mEnd->setPickedDate(QDate::currentDate());
        break;
    }
}

void DocumentScreen::vTglAwalChange()
{
    if (!mShownOnce)
        return;
    // Blocked so that moving the end here does not run vTglAkhirChange.
    QSignalBlocker block(mEnd);
    if (mDeclaration.periodRule == PeriodRule::DayDates)
        mEnd->setPickedDate(mStart->pickedDate());
    else
        mEnd->setPickedDate(lastDayOfMonth(mStart->pickedDate()));
}

void DocumentScreen::vTglAkhirChange()
{
    // Only DayDates corrects an end before the start here; under the other rules periodValid
    // catches it at refresh or search time.
    if (mDeclaration.periodRule != PeriodRule::DayDates || !mShownOnce)
        return;
    if (mEnd->pickedDate() < mStart->pickedDate()) {
        if (!mDeclaration.periodEndMessage.isEmpty())
            showMessage(mDeclaration.periodEndMessage, Prompt::Icon::Warning);
        QSignalBlocker block(mEnd);
        // For example, start 10 and end 8 puts the end back to 10, after the optional warning.
        mEnd->setPickedDate(mStart->pickedDate());
    }
}

QString DocumentScreen::periodText(bool end) const
{
    return (end ? mEnd : mStart)->shownText();
}

bool DocumentScreen::periodValid() const
{
    // Equal dates are valid and give a one-day period.
    return mStart->pickedDate() <= mEnd->pickedDate();
}

bool DocumentScreen::inputHoursRefuse()
{
    DocumentSession::InputWindow window;
    try {
        window = mSession.inputWindow();
    } catch (const DbError &error) {
        showError(error);
        return true;
    }
    if (window.from.isEmpty() || window.to.isEmpty())
        return false;
    bool okNow = false, okFrom = false, okTo = false;
    const int now = window.now.toInt(&okNow);
    const int from = window.from.trimmed().toInt(&okFrom);
    const int to = window.to.trimmed().toInt(&okTo);
    if (!okNow || !okFrom || !okTo)
        return false;
    // The window is inclusive at both ends: from "8" and to "17" refuse at 8, 12 and 17 but allow
    // 18.
    if (from <= now && now <= to) {
        showMessage(mDeclaration.inputHoursMessage +
                        (mDeclaration.inputHoursMessageNamesEnd ? window.to : QString()),
                    Prompt::Icon::Warning);
        // The list closes; search mode, if on, stays.
        mBrowse->close();
        // Brings the list's summary in line with the closed dataset.
        mBrowseList->updateSummary();
        return true;
    }
    return false;
}

void DocumentScreen::BtnOkClick()
{
    mBrowseList->refresh();
}

QString DocumentScreen::browseSql(const QString &view) const
{
    // The view and date field go into the text, the field twice; the dates and transaction code
    // stay bound parameters. For example, view "v_doc" and field "tgl" give "select * from v_doc
    // where tgl>=:pawal and tgl<=:pakhir and kd_transaksi=:kd_transaksi :porder".
    return QStringLiteral("select * from %1 where %2>=:pawal and %2<=:pakhir and kd_transaksi=:kd_transaksi :porder")
        .arg(view, mDeclaration.browseDateField);
}

void DocumentScreen::QBrowseAfterScroll()
{
    mBrowseList->QBrowseAfterScroll();
}

void DocumentScreen::wwDBGrid2TitleButtonClick(const QString &field)
{
    mBrowseList->sortBy(field);
}

void DocumentScreen::BtnFindClick()
{
    mBrowseList->startSearch();
}

void DocumentScreen::BtnOk2Click()
{
    mBrowseList->runSearch();
}

void DocumentScreen::wwDBGrid2DblClick()
{
    // The input page shows the listed document, also when it is already the page shown.
    if (mPages->currentIndex() == InputPage)
        TabSheet1Show();
    else
        mPages->setCurrentIndex(InputPage);
}

void DocumentScreen::wwDBSpinLine2Change(int percent)
{
    mBrowseList->grid()->setRowHeightPercent(percent);
}

void DocumentParts::chooseGridFont(DocumentSession &session, DataGrid *grid)
{
    // Uses the session's chooseFont hook when set, otherwise the Qt font dialog. An empty result
    // or a cancelled dialog leaves the grid's font as it was.
    std::optional<QFont> font;
    if (session.chooseFont) {
        font = session.chooseFont(grid->gridFont());
    } else {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, grid->gridFont(), grid);
        if (ok)
            font = chosen;
    }
    if (font)
        grid->setGridFont(*font);
}

// The flat "Spasi (%)" button opens the font chooser for the list's grid.
void DocumentScreen::Label5Click()
{
    chooseGridFont(mSession, mBrowseList->grid());
}

void DocumentScreen::BtnExportClick(int index)
{
    // An index outside the declared export buttons does nothing.
    if (index < 0 || index >= mDeclaration.exports.size())
        return;
    const ExportButton &button = mDeclaration.exports.at(index);
    ExportDialogue::Request request;
    request.variant = button.variant;
    request.headerText = mHeaderPanel->text();
    // The export carries the period as the pickers show it (shownText), not as dates.
    request.startText = periodText(false);
    request.endText = periodText(true);
    request.title = button.title;
    request.forceFormat = button.forceFormat;
    request.forcedFormat = button.format;
    mBrowseList->exportList(request);
}
