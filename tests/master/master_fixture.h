/*
 * Provides a shared fixture for master-screen tests: one test database per suite and, per test, a
 * temporary folder, a logged-in TDMFrm session, and recorders swapped into the ExportDialogue and
 * MasterPrinting hooks. SetUp saves each previous hook before installing a recorder, and TearDown
 * closes and deletes every opened screen before it resets the session and restores those hooks.
 * Tests steer the screens through chosenPath and the scripted prompt, then read what happened from
 * the recorder fields.
 */
#pragma once

#include "core/dataset.h"
#include "core/report/reportrenderer.h"
#include "master/masterprinting.h"
#include "master/masterscreen.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/qtprinters.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/exportdialogue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

// What a print run would have shown: the report laid out on an image, and the texts of its pages.
struct PrintedReport {
    // layout is the report as passed to the presenter; pages is that report laid out on the
    // fixture's image.
    report::Report layout;
    report::LaidOutReport pages;
    QString reportName;
    QString printStamp;
    // Joins the texts of every page in page order.
    QStringList texts() const {
        QStringList all;
        for (const report::PlacedPage &page : pages.pages)
            all += page.texts();
        return all;
    }
    // The values drawn as barcodes, in order.
    QStringList barcodes() const {
        QStringList values;
        for (const report::PlacedPage &page : pages.pages)
            for (const report::PlacedItem &item : page.items)
                if (item.kind == report::PlacedItem::Kind::Barcode)
                    values << item.text;
        return values;
    }
};

// A logged-in session of the session module on a fresh copy of the demo database, with the export dialogue,
// the file opener, the print preview and the report designer replaced by recorders, and a scripted prompt.
// Each test file derives a fixture and names its database in SetUpTestSuite.
class MasterFixture : public ::testing::Test {
protected:
    static void createDatabase(const char *name) { database = new TestDatabase(name); }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Sends native user-scope settings into the temporary folder, so screens that save
        // settings never touch the user's real ones.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           folder.path() + QStringLiteral("/settings"));
        // Records the proposed name, extension and filter, and returns whatever chosenPath holds
        // at the time of the call, so tests set chosenPath before they export.
        previousChooser = ExportDialogue::setSaveChooser(
            [this](const QString &proposed, const QString &extension, const QString &filter) {
                proposedName = proposed;
                proposedExtension = extension;
                proposedFilter = filter;
                return chosenPath;
            });
        previousOpener = ExportDialogue::setFileOpener([this](const QString &path) { opened << path; });
        // 3780 dots per metre is about 96 per inch, at which 794 by 1123 pixels is about 210 by
        // 297 mm.
        previousPresenter = MasterPrinting::setPresenter([this](const report::Report &layout,
                                                                const report::ReportData &data) {
            QImage device(794, 1123, QImage::Format_RGB32);
            device.setDotsPerMeterX(3780);
            device.setDotsPerMeterY(3780);
            printed.append({layout, report::layOut(layout, data, device), data.reportName, data.printStamp});
        });
        previousDesigner =
            MasterPrinting::setDesigner([this](report::ReportLayoutStore &, const QString &key,
                                               const report::Report &original, const report::ReportData &) {
                designedKey = key;
                designedOriginal = original;
            });
        loginAs("operator");
    }

    void TearDown() override {
        // Leftover scripted answers, such as an unused Yes, must not fail the test. A second
        // prompt, alive only inside this block, holds ten Yes answers for any questions asked
        // while screens close.
        prompt.allowUnusedAnswers();
        {
            ScriptedPrompt closing;
            closing.allowUnusedAnswers();
            for (int i = 0; i < 10; ++i)
                closing.answer(Prompt::Answer::Yes);
            // QPointer is null for a screen that is already destroyed, so that screen is skipped
            // here, and deleting its null data below does nothing.
            for (const QPointer<QWidget> &screen : std::as_const(screens)) {
                if (screen)
                    screen->close();
            }
            for (const QPointer<QWidget> &screen : std::as_const(screens))
                delete screen.data();
        }
        screens.clear();
        session.reset();
        ExportDialogue::setSaveChooser(previousChooser);
        ExportDialogue::setFileOpener(previousOpener);
        MasterPrinting::setPresenter(previousPresenter);
        MasterPrinting::setDesigner(previousDesigner);
    }

    // Deletes open screens before replacing the session, then logs on with the user name as both
    // login and password, using that user's connection string. The session writes zorovere.ini
    // inside the temporary folder.
    void loginAs(const std::string &user) {
        for (const QPointer<QWidget> &screen : std::as_const(screens))
            delete screen.data();
        screens.clear();
        session.reset();
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        session->logon(QString::fromStdString(user), QString::fromStdString(user),
                       QString::fromStdString(database->conninfoAs(user, user)));
    }

    // Opens a screen through its opening routine as the menu entry `menuName` does.
    template <class Screen>
    Screen *open(QWidget *(*routine)(const ScreenRequest &), const QString &menuName, const QString &caption,
                 const QStringList &codes = {}) {
        ScreenRequest request;
        request.session = session.get();
        request.menuName = menuName;
        request.caption = caption;
        request.codes = codes;
        QWidget *screen = routine(request);
        screens << screen;
        return qobject_cast<Screen *>(screen);
    }

    // Types `text` into a line editor as the user does, replacing what it shows.
    static void type(QWidget *editor, const QString &text) {
        auto *line = qobject_cast<QLineEdit *>(editor);
        ASSERT_TRUE(line);
        line->selectAll();
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        else
            QTest::keyClicks(line, text);
    }

    // Returns the first value as text, which is why tests compare counts with "1" or convert them
    // with toInt.
    QString scalar(const QString &sql) const {
        return QString::fromStdString(database->scalar(sql.toStdString()));
    }
    void exec(const QString &sql) const { database->exec(sql.toStdString()); }
    // Returns an empty string when the file cannot be opened.
    QString readFile(const QString &path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // One pointer for all derived fixtures, set by each suite's createDatabase and cleared in
    // TearDownTestSuite.
    static inline TestDatabase *database = nullptr;
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    std::unique_ptr<TDMFrm> session;
    QList<QPointer<QWidget>> screens;

    // Returned by the installed save chooser; it is empty unless a test sets it.
    QString chosenPath;
    QString proposedName, proposedExtension, proposedFilter;
    QStringList opened;
    QVector<PrintedReport> printed;
    QString designedKey;
    report::Report designedOriginal;

private:
    // The hooks that were in place before SetUp, put back in TearDown.
    ExportDialogue::SaveChooser previousChooser;
    ExportDialogue::FileOpener previousOpener;
    MasterPrinting::Presenter previousPresenter;
    MasterPrinting::Designer previousDesigner;
};
