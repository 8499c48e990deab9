#include "app/screenareas.h"
#include "app/tpembelianfrm.h"
#include "core/prompt.h"
#include "rights/menutree.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/qtprinters.h"
#include "support/testdatabase.h"
#include "widgets/buttonkeys.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Says nothing and declines every question and input box: the walk opens every screen as it comes and
// changes nothing.
class DecliningPrompt : public Prompt {
public:
    void message(const QString &, Icon) override {}
    Answer ask(const QString &, Buttons buttons, Icon, Default) override {
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
};

// The Alt letters of what `window` shows now: its visible buttons and check boxes, group boxes, labels that
// lead to a field, and tab titles, each as "caption" under its letter.
QMap<QChar, QStringList> shownLetters(QWidget *window) {
    QMap<QChar, QStringList> letters;
    const auto note = [&letters](const QString &caption) {
        const QChar letter = markedLetter(caption);
        if (!letter.isNull())
            letters[letter] << caption;
    };
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible())
            note(button->text());
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        if (box->isVisible())
            note(box->title());
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && label->buddy() && label->textFormat() != Qt::RichText)
            note(label->text());
    for (QTabBar *tabs : window->findChildren<QTabBar *>())
        if (tabs->isVisible())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    note(tabs->tabText(i));
    return letters;
}

// Every page of `window` in turn (each tab of each tab widget): the letters two shown controls share.
QStringList sharedLetters(QWidget *window, const QString &where) {
    QStringList found;
    const auto check = [&](const QString &page) {
        const QMap<QChar, QStringList> letters = shownLetters(window);
        for (auto it = letters.cbegin(); it != letters.cend(); ++it)
            if (it.value().size() > 1)
                found << where + page + QStringLiteral(": Alt+") + it.key() + QStringLiteral(" ") +
                             it.value().join(QStringLiteral(" / "));
    };
    check(QString());
    for (QTabWidget *pages : window->findChildren<QTabWidget *>()) {
        if (!pages->isVisible())
            continue;
        const int before = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            if (!pages->isTabVisible(i) || !pages->isTabEnabled(i))
                continue;
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            check(QStringLiteral(" [") + pages->tabText(i) + QLatin1Char(']'));
        }
        pages->setCurrentIndex(before);
    }
    found.removeDuplicates();
    return found;
}

class AltLetters : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new TestDatabase("ui_keyboard_letters"); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        installButtonKeys();
        previousPrompt = Prompt::install(&prompt);
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        registerScreenAreas(registry);
        TPembelianFrm::Options options;
        options.registry = &registry;
        options.logonDialog = [](TDMFrm &s, QWidget *) {
            s.logon(QStringLiteral("admin"), QStringLiteral("admin"),
                    QString::fromStdString(db->conninfoAs("admin", "admin")));
            return true;
        };
        window = std::make_unique<TPembelianFrm>(*session, options);
        window->resize(1400, 900);
        window->show();
    }
    void TearDown() override {
        if (QMdiArea *area = window->mdiArea())
            area->closeAllSubWindows();
        window.reset();
        session.reset();
        Prompt::install(previousPrompt);
    }

    static inline TestDatabase *db = nullptr;
    DecliningPrompt prompt;
    Prompt *previousPrompt = nullptr;
    QTemporaryDir folder;
    ScreenRegistry registry;
    std::unique_ptr<TDMFrm> session;
    std::unique_ptr<TPembelianFrm> window;
};

} // namespace

// Every screen and dialog the menu opens, page by page: no two controls shown at once share an Alt letter
// (with two, the letter only moves the focus between them and presses neither).
TEST_F(AltLetters, NoPageShowsTwoControlsWithOneLetter) {
    ASSERT_TRUE(session->isConnected());
    // The entries that end the session or only arrange the frame's windows open no screen of their own.
    const QStringList skipped = {"Login1", "Keluar1", "Cascade1", "ile1", "ileHorizontally1", "Close1",
                                 "HalamanAwal1"};
    QStringList found;
    int opened = 0;
    for (const MenuEntry *entry : mainMenuItemsInOrder()) {
        if (!entry->children.isEmpty() || skipped.contains(entry->name))
            continue;
        QAction *action = window->menuAction(entry->name);
        if (!action || !action->isVisible() || !action->isEnabled() || action->isSeparator())
            continue;
        SCOPED_TRACE(entry->name.toStdString());
        // A dialog the entry holds open is read and closed while it waits.
        QTimer modal;
        modal.setInterval(50);
        QObject::connect(&modal, &QTimer::timeout, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || dialog == window.get())
                return;
            found << sharedLetters(dialog, entry->caption + QStringLiteral(" (") + dialog->windowTitle() +
                                               QStringLiteral(")"));
            ++opened;
            dialog->close();
        });
        modal.start();
        action->trigger();
        QApplication::processEvents();
        modal.stop();
        for (QMdiSubWindow *sub : window->mdiArea()->subWindowList()) {
            if (QWidget *screen = sub->widget()) {
                found << sharedLetters(screen, entry->caption);
                ++opened;
            }
            sub->close();
            QApplication::processEvents();
        }
    }
    EXPECT_GT(opened, 40) << "the walk opened too few screens";
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
