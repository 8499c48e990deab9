/*
 * Opens the application's main window as admin on a test database and drives its screens through
 * the menu, as a clerk would. The database is created once per suite, and its hidden menu entries
 * are turned on. Each test gets a fresh session, a screen registry filled by registerScreenAreas,
 * and a window whose logon callback logs on directly, with the docks closed. openFromMenu triggers
 * an entry's action and returns the active child window. forEachMenuScreen does this for every
 * built child entry and closes the screen again. cutTexts and cutTextsOnEveryPage measure every
 * visible text against the width of its widget. Every close is followed by flushing deferred
 * deletions, so the frame is empty before the next step.
 */
#include "app/screenareas.h"
#include "app/tpembelianfrm.h"
#include "core/dataset.h"
#include "documents/documentscreen.h"
#include "reports/periodinfoscreen.h"
#include "rights/dispatchtable.h"
#include "rights/menutree.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/datagrid.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QDialog>

#include <functional>
#include <memory>

namespace {

// The main window over the demo department with every screen of the application, as admin.
class ScreenWindows : public ::testing::Test {
protected:
    // The database is a static member, so the capture-less logon lambda in SetUp can reach it.
    static void SetUpTestSuite() {
        db = new TestDatabase("test_app_screens");
        // The hidden entries too: an administrator shows them with their "Tampil" right.
        db->exec("update orvena_db3.vuser_menu set hak_tampil = '1' where vuser = 'admin'");
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    // The session is made first, because the window is built over a reference to it. The registry
    // is filled before the window is given a pointer to it.
    void SetUp() override {
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        registerScreenAreas(registry);
        TPembelianFrm::Options options;
        options.registry = &registry;
        // The callback logs on at once with the suite database's connection info, so no logon
        // dialog is shown.
        options.logonDialog = [](TDMFrm &s, QWidget *) {
            s.logon(QStringLiteral("admin"), QStringLiteral("admin"), QString::fromStdString(db->conninfo()));
            return true;
        };
        window = std::make_unique<TPembelianFrm>(*session, options);
        window->resize(1280, 800);
        window->show();
        // The test waits until the window is exposed, so the widths measured later come from a
        // real layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The whole frame for the screens: the start page beside it is closed, as a clerk may.
        for (QDockWidget *dock : window->findChildren<QDockWidget *>())
            dock->close();
        // Pending events are processed so the frame lays out again after the docks close.
        QApplication::processEvents();
    }

    void TearDown() override {
        if (window) {
            // The child windows are closed and their deferred deletions delivered while the window
            // and the session still exist.
            window->mdiArea()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The window is reset before the session, because the window holds a reference to the
        // session.
        window.reset();
        session.reset();
    }

    // The child window the menu entry `name` opened, or nullptr.
    QMdiSubWindow *openFromMenu(const QString &name) {
        // menuAction returns null for a name with no action, and this method passes that on.
        QAction *action = window->menuAction(name);
        if (!action)
            return nullptr;
        action->trigger();
        QApplication::processEvents();
        // If the triggered entry opened no child window, this returns whichever child was already
        // active.
        return window->mdiArea()->activeSubWindow();
    }

    // Opens every child screen of the menu in turn, hands it to `check` and closes it again.
    void forEachMenuScreen(const std::function<void(const DispatchEntry &, QMdiSubWindow *)> &check);

    static inline TestDatabase *db = nullptr;
    QTemporaryDir folder;
    ScreenRegistry registry;
    std::unique_ptr<TDMFrm> session;
    std::unique_ptr<TPembelianFrm> window;
};

// The menu entries that open a child window of the frame.
QVector<DispatchEntry> childEntries(const ScreenRegistry &registry) {
    // Only entries opening a child or single-instance child window are kept, and only when their
    // screen class is registered. Screens not built yet are left out.
    QVector<DispatchEntry> entries;
    for (const DispatchEntry &entry : dispatchTable()) {
        if ((entry.window == WindowKind::Child || entry.window == WindowKind::SingleChild) &&
            registry.isRegistered(entry.screenClass))
            entries << entry;
    }
    return entries;
}

// Every '&' is dropped, so a mnemonic marker adds no width. A doubled "&&" loses both characters.
QString plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// A width check is included, so a widget collapsed to zero width counts as not shown.
bool shown(const QWidget *widget) {
    return widget->isVisible() && widget->width() > 0;
}

// Every text of `screen` that is narrower than its widget: group titles, labels, buttons, check and radio
// boxes, column captions (and group captions) of its grids and the values in the grids' rows; with
// `openingTexts` also the texts the screen's boxes hold when it opens (a sort clause, a default).
QStringList cutTexts(QWidget *screen, bool openingTexts) {
    QStringList cuts;
    // Each cut is formatted as kind, text, width and then needed. For example, a 32-pixel label
    // needing 40 gives: label "Kode": 32 < 40.
    auto cut = [&cuts](const QString &what, const QString &text, int needed, int width) {
        cuts << QStringLiteral("%1 \"%2\": %3 < %4").arg(what, text).arg(width).arg(needed);
    };
    if (openingTexts) {
        for (QLineEdit *edit : screen->findChildren<QLineEdit *>()) {
            // Password boxes are skipped, as is the line edit inside a spin box.
            if (!shown(edit) || edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal ||
                qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                continue;
            // 8 pixels are added to the text width to allow for the frame and padding of the box.
            const int needed = edit->fontMetrics().horizontalAdvance(edit->text()) + 8;
            if (edit->width() < needed)
                cut(QStringLiteral("box"), edit->text(), needed, edit->width());
        }
    }
    for (QGroupBox *box : screen->findChildren<QGroupBox *>()) {
        if (!shown(box) || box->title().isEmpty())
            continue;
        // The title is measured without mnemonic markers, with 16 pixels added for the group
        // frame.
        const int needed = box->fontMetrics().horizontalAdvance(plain(box->title())) + 16;
        if (box->width() < needed)
            cut(QStringLiteral("group"), box->title(), needed, box->width());
    }
    for (QLabel *label : screen->findChildren<QLabel *>()) {
        // Wrapped and rich-text labels are skipped, because their width is not that of one plain
        // line.
        if (!shown(label) || label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
            continue;
        int needed = 0;
        // A multi-line label needs the width of its widest line. Markers are stripped only when
        // the label has a buddy, where '&' marks a mnemonic.
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            needed = qMax(needed, label->fontMetrics().horizontalAdvance(
                                      label->buddy() ? plain(line) : line));
        // The room is the contents width minus the margin on both sides.
        const int room = label->contentsRect().width() - 2 * label->margin();
        if (room < needed)
            cut(QStringLiteral("label"), label->text(), needed, room);
    }
    for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
        if (!shown(button) || button->text().isEmpty())
            continue;
        int needed = 0;
        // Check and radio boxes use their size hint, which includes the indicator. Push buttons
        // need their text plus 8, plus the icon width and 4 when an icon is set. Any other kind of
        // button is skipped.
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            needed = button->sizeHint().width();
        else if (qobject_cast<QPushButton *>(button))
            needed = button->fontMetrics().horizontalAdvance(plain(button->text())) + 8 +
                     (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        else
            continue;
        if (button->width() < needed)
            cut(QStringLiteral("button"), button->text(), needed, button->width());
    }
    for (QTableView *view : screen->findChildren<QTableView *>()) {
        if (!shown(view) || !view->model())
            continue;
        QHeaderView *header = view->horizontalHeader();
        // The header margin is counted on both sides of a caption.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        auto *groups = qobject_cast<GroupHeaderView *>(header);
        // At most 300 rows per column are measured, which bounds the time taken on large grids.
        const int rows = qMin(view->model()->rowCount(), 300);
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            if (view->isColumnHidden(column))
                continue;
            const int width = header->sectionSize(column);
            // A DataGrid's own column title is used when the view sits in one. Otherwise the
            // model's header text is used.
            auto *grid = qobject_cast<DataGrid *>(view->parentWidget());
            const QString title = grid ? grid->titleOfColumn(column)
                                       : view->model()->headerData(column, Qt::Horizontal).toString();
            const int neededTitle = header->fontMetrics().horizontalAdvance(title) + margin;
            if (!title.isEmpty() && width < neededTitle)
                cut(QStringLiteral("column"), title, neededTitle, width);
            // Only a GroupHeaderView has group bands. A column outside any group yields an empty
            // name and is not checked.
            if (groups) {
                const QRect band = groups->groupRect(column);
                const QString group = groups->groups().value(column);
                const int neededGroup = header->fontMetrics().horizontalAdvance(group) + margin;
                if (!group.isEmpty() && band.width() < neededGroup)
                    cut(QStringLiteral("column group"), group, neededGroup, band.width());
            }
            // Only the first value too wide for a column is reported; the break stops the scan of
            // that column.
            for (int row = 0; row < rows; ++row) {
                const QString value = view->model()->index(row, column).data(Qt::DisplayRole).toString();
                const int needed = view->fontMetrics().horizontalAdvance(value) + 2 * DataGrid::kTextMargin;
                if (!value.isEmpty() && width < needed) {
                    cut(QStringLiteral("value of ") + title, value, needed, width);
                    break;
                }
            }
        }
    }
    return cuts;
}

// Walks every page of the screen's page controls, as a clerk clicking the tabs, and gathers what is cut.
QStringList cutTextsOnEveryPage(QWidget *screen) {
    // The page shown at opening is measured with its boxes' opening texts. Other pages are
    // measured without them, after being selected.
    QStringList cuts = cutTexts(screen, true);
    for (QTabWidget *tabs : screen->findChildren<QTabWidget *>()) {
        if (!shown(tabs))
            continue;
        const int current = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            // The current page was already measured above. Disabled and hidden tabs are skipped,
            // as a clerk cannot open them.
            if (page == current || !tabs->isTabEnabled(page) || !tabs->isTabVisible(page))
                continue;
            tabs->setCurrentIndex(page);
            // Pending events are processed so the newly selected page is shown and laid out before
            // it is measured.
            QApplication::processEvents();
            for (const QString &c : cutTexts(tabs->widget(page), false))
                cuts << tabs->tabText(page) + QStringLiteral(": ") + c;
        }
        // The starting page is selected again, so the screen is left as it opened.
        tabs->setCurrentIndex(current);
    }
    // A cut reported more than once, with the same text and prefix, is kept only once.
    cuts.removeDuplicates();
    return cuts;
}

} // namespace

void ScreenWindows::forEachMenuScreen(const std::function<void(const DispatchEntry &, QMdiSubWindow *)> &check) {
    for (const DispatchEntry &entry : childEntries(registry)) {
        SCOPED_TRACE(entry.name.toStdString());
        QMdiSubWindow *child = openFromMenu(entry.name);
        // EXPECT is used rather than ASSERT, so one entry that opens nothing does not stop the
        // others from being checked.
        EXPECT_NE(child, nullptr);
        if (child)
            check(entry, child);
        // All child windows are closed and deleted before the next entry, so no single-instance
        // screen is reused across entries.
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every screen of the menu opens maximised in the frame, also the single-instance ones when they are shown
// again after the clerk made them small.
TEST_F(ScreenWindows, EveryScreenOpensMaximised) {
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    forEachMenuScreen([&](const DispatchEntry &entry, QMdiSubWindow *child) {
        EXPECT_TRUE(child->isMaximized());
        // The screen must fill at least half the viewport's height. For a 700-pixel viewport that
        // is 350 pixels.
        EXPECT_GE(child->widget()->height(), window->mdiArea()->viewport()->height() / 2);
        if (entry.window == WindowKind::SingleChild) {
            // The window is made normal and small, and then reopened from the menu. It must be the
            // same window, maximised again.
            child->showNormal();
            child->resize(300, 200);
            QMdiSubWindow *again = openFromMenu(entry.name);
            EXPECT_EQ(again, child);
            EXPECT_TRUE(child->isMaximized());
        }
    });
}

// On every page of every screen, each group title, label, button and column caption is as wide as its text,
// and a grid column as wide as the values it shows.
TEST_F(ScreenWindows, EveryScreenShowsItsTextsWhole) {
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    forEachMenuScreen([&](const DispatchEntry &, QMdiSubWindow *child) {
        // The screen must fit the frame's width. Joining the cuts and comparing with an empty
        // string makes gtest print every cut.
        EXPECT_LE(child->widget()->width(), window->mdiArea()->viewport()->width());
        EXPECT_EQ(cutTextsOnEveryPage(child->widget()).join(QLatin1Char('\n')).toStdString(), "");
    });
}

// "Mutasi Per Warna" closes the screen with its own "&Close" and with Escape, as the first page does.
TEST_F(ScreenWindows, ColourPageOfStockMovementsCloses) {
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    // The screen closes on each pass, so it is opened afresh for the Escape case.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "&Close");
        QMdiSubWindow *child = openFromMenu(QStringLiteral("InfoMutasiStok1"));
        ASSERT_NE(child, nullptr);
        auto *pages = child->widget()->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        ASSERT_NE(pages, nullptr);
        const int colourPage = 1;
        // The tab text is checked first, so a reordering of the pages fails here rather than
        // testing the wrong page.
        ASSERT_EQ(pages->tabText(colourPage), QStringLiteral("Mutasi Per Warna"));
        QTabBar *bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(colourPage).center());
        ASSERT_EQ(pages->currentIndex(), colourPage);
        QWidget *page = pages->widget(colourPage);
        QPushButton *close = nullptr;
        // If the page holds several visible "&Close" buttons, the last one found is used.
        for (QPushButton *button : page->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->text() == QLatin1String("&Close"))
                close = button;
        }
        ASSERT_NE(close, nullptr);
        if (byKey) {
            // Focus goes to the page's grid, so the Escape key is delivered inside the page.
            QWidget *focus = page->findChild<QTableView *>();
            ASSERT_NE(focus, nullptr);
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
        } else {
            QTest::mouseClick(close, Qt::LeftButton);
        }
        // Deferred deletions are delivered, so a closed window has left the frame's list before it
        // is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    }
}

// Every document header with a division shows the division's name beside its code, on the header shown.
TEST_F(ScreenWindows, DocumentHeadersNameTheirDivision) {
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    for (const char *entry : {"HasilMesin1", "PindahLokasi3", "KeTenun1", "HasilProduksiCelup1", "HasilPencelupan1"}) {
        SCOPED_TRACE(entry);
        QMdiSubWindow *child = openFromMenu(QLatin1String(entry));
        ASSERT_NE(child, nullptr);
        auto *screen = qobject_cast<DocumentScreen *>(child->widget());
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->divisionNameLabel(), nullptr);
        // "BtnBaru" starts a new document, which fills the header's kd_div field.
        QTest::mouseClick(screen->button(QStringLiteral("BtnBaru")), Qt::LeftButton);
        QApplication::processEvents();
        const QString code = screen->QMaster().field(QStringLiteral("kd_div")).asString();
        ASSERT_FALSE(code.isEmpty());
        const QString name = QString::fromStdString(
            db->scalar("select nama_divisi from orvena_db3.divisi where kd_div = '" + code.toStdString() + "'"));
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(screen->divisionNameLabel()->text(), name);
        // Visibility is checked relative to the screen, because the label lies on the header that
        // is shown.
        EXPECT_TRUE(screen->divisionNameLabel()->isVisibleTo(screen));
        prompt.answer(Prompt::Answer::Ok); // leaving the new document says it goes
        child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// A period screen offers a print, and "Design", only where a print layout stands behind it: the warehouse's
// own period screens print nothing of their own, the production stages' screens do.
TEST_F(ScreenWindows, PeriodScreensOfferOnlyThePrintsTheyHave) {
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    struct Case {
        const char *entry;
        bool daily, monthly, design;
    };
    // The two warehouse screens show no print buttons and no Design. The production stage screen
    // shows all three.
    const Case cases[] = {
        {"InfoMutasiStok1", false, false, false},
        {"InfoMutasiStok21", false, false, false},
        {"InfoMutasiHasilZiridaru1", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        QMdiSubWindow *child = openFromMenu(QLatin1String(c.entry));
        ASSERT_NE(child, nullptr);
        auto *screen = qobject_cast<PeriodInfoScreen *>(child->widget());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->button(QStringLiteral("BtnPrintHarian"))->isVisible(), c.daily);
        EXPECT_EQ(screen->button(QStringLiteral("BtnPrintBulanan"))->isVisible(), c.monthly);
        EXPECT_EQ(screen->button(QStringLiteral("BtnDesign"))->isVisible(), c.design);
        child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// A stock card opened from a period screen: closing it brings back the screen that opened it, not the screen
// opened last.
TEST_F(ScreenWindows, ClosingAStockCardReturnsToTheScreenThatOpenedIt) {
    ScriptedPrompt prompt;
    prompt.allowUnusedAnswers();
    // "Divisi1" is opened before and after the period screen, so the period screen is neither
    // first nor last.
    QMdiSubWindow *other = openFromMenu(QStringLiteral("Divisi1"));
    ASSERT_NE(other, nullptr);
    QMdiSubWindow *opener = openFromMenu(QStringLiteral("InfoMutasiStok1"));
    ASSERT_NE(opener, nullptr);
    ASSERT_NE(other, opener);
    QMdiSubWindow *third = openFromMenu(QStringLiteral("Divisi1"));
    ASSERT_NE(third, nullptr);
    // Back to the period screen through the Window menu, as a clerk does.
    emit window->windowMenu()->aboutToShow();
    for (QAction *action : window->windowMenu()->actions()) {
        if (action->property("windowList").toBool() && action->text().startsWith(QStringLiteral("&2 ")))
            action->trigger();
    }
    QApplication::processEvents();
    ASSERT_EQ(window->mdiArea()->activeSubWindow(), opener);
    auto *screen = qobject_cast<PeriodInfoScreen *>(opener->widget());
    ASSERT_NE(screen, nullptr);
    // The wide period, from 2000 to today, is meant to make Refresh return rows. On failure, the
    // prompt texts are printed.
    screen->setPeriod(QDate(2000, 1, 1), QDate::currentDate());
    QTest::mouseClick(screen->button(QStringLiteral("BtnRefresh")), Qt::LeftButton);
    ASSERT_GT(screen->currentResult().rowCount(), 0) << prompt.texts().join(" | ").toStdString();
    // "BtnKartuStok" opens the stock card as a new child window, distinct from the three opened
    // before.
    QTest::mouseClick(screen->button(QStringLiteral("BtnKartuStok")), Qt::LeftButton);
    QApplication::processEvents();
    QMdiSubWindow *card = window->mdiArea()->activeSubWindow();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card, opener);
    ASSERT_NE(card, other);
    ASSERT_NE(card, third);
    card->close(); // the card's close box
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // The card was opened after "third", yet closing it must activate the opener.
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), opener);
}

// "Info Aplikasi dan Banner" closes with "&Tutup" and with Escape; a change not saved is discarded, a saved
// one stays.
TEST_F(ScreenWindows, BannerViewClosesAndKeepsOnlyWhatWasSaved) {
    // The stored text is set to a known starting value, and the session's QMyInfo dataset is
    // closed.
    db->exec("update orvena_db3.myinfo set myinfo = 'Selamat datang'");
    session->QMyInfo->close();
    enum class Close { Button, Escape };
    // The cases run in order. The third saves "Rapat jam 12", so the fourth, which does not save,
    // expects that value to remain.
    const struct {
        Close how;
        bool save;
        const char *typed;
        const char *kept;
    } cases[] = {
        {Close::Button, false, "Rapat jam 10", "Selamat datang"},
        {Close::Escape, false, "Rapat jam 11", "Selamat datang"},
        {Close::Button, true, "Rapat jam 12", "Rapat jam 12"},
        {Close::Escape, false, "Rapat jam 13", "Rapat jam 12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        bool closedByView = false;
        // The zero-delay timer runs while the menu action is still being triggered. It acts on the
        // modal view through QApplication::activeModalWidget; with no modal view it does nothing,
        // and the test fails.
        QTimer::singleShot(0, [&] {
            auto *view = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!view)
                return;
            QPushButton *edit = nullptr, *save = nullptr, *tutup = nullptr;
            // Every dialog button carries a key letter of its own; the captions are compared without it.
            for (QPushButton *button : view->findChildren<QPushButton *>()) {
                const QString caption = button->text().remove(QLatin1Char('&'));
                if (caption == QLatin1String("Edit"))
                    edit = button;
                else if (caption == QLatin1String("Simpan"))
                    save = button;
                else if (caption == QLatin1String("Tutup"))
                    tutup = button;
            }
            auto *text = view->findChild<QLineEdit *>(QStringLiteral("myinfo"));
            // If a needed control is missing, the view is rejected so the trigger returns, and
            // closedByView stays false.
            if (!edit || !save || !text) {
                view->reject();
                return;
            }
            QTest::mouseClick(edit, Qt::LeftButton);
            text->setFocus();
            text->selectAll();
            QTest::keyClicks(text, QString::fromLatin1(c.typed));
            if (c.save)
                QTest::mouseClick(save, Qt::LeftButton);
            if (c.how == Close::Escape) {
                QTest::keyClick(text, Qt::Key_Escape);
                // The flag is true only if the Escape key itself hid the view.
                closedByView = !view->isVisible();
            } else if (tutup) {
                QTest::mouseClick(tutup, Qt::LeftButton);
                closedByView = true;
            }
            // A view still open is rejected so the test cannot hang, and the flag is cleared so
            // the case fails.
            if (view->isVisible()) {
                closedByView = false;
                view->reject();
            }
        });
        window->menuAction(QStringLiteral("InfoGlobal1"))->trigger();
        EXPECT_TRUE(closedByView);
        // After the view closes, the dataset must be out of edit mode, and the table must hold
        // only what was saved.
        EXPECT_FALSE(session->QMyInfo->isEditing());
        EXPECT_EQ(db->scalar("select myinfo from orvena_db3.myinfo"), c.kept);
    }
}
