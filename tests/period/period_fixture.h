#pragma once

#include "core/dataset.h"
#include "core/report/reportrenderer.h"
#include "period/periodscreens.h"
#include "rights/dispatchtable.h"
#include "rights/menutree.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "support/scriptedprompt.h"
#include "support/testdatabase.h"
#include "widgets/reportpreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

// A report that would have been shown, laid out on an A4 image, with the texts of its pages.
struct ShownReport {
    report::Report layout;
    report::LaidOutReport pages;
    QStringList texts() const {
        QStringList all;
        for (const report::PlacedPage &page : pages.pages)
            all += page.texts();
        return all;
    }
};

// A logged-in session on a fresh copy of the demo database, the period screens registered as the main
// window registers them, the preview replaced by a recorder and a scripted prompt. Each test file derives a
// fixture and names its database in SetUpTestSuite.
class PeriodFixture : public ::testing::Test {
protected:
    static void createDatabase(const char *name) { database = new TestDatabase(name); }
    static void TearDownTestSuite() {
        delete database;
        database = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path() + QStringLiteral("/s"));
        registerPeriodScreens(registry);
        previousPresenter = report::setReportPresenter(
            [this](const report::Report &layout, const report::ReportData &data, report::Destination) {
                QImage device(794, 1123, QImage::Format_RGB32);
                device.setDotsPerMeterX(3780);
                device.setDotsPerMeterY(3780);
                shown.append({layout, report::layOut(layout, data, device)});
            });
        loginAs("supervisor");
    }

    void TearDown() override {
        prompt.allowUnusedAnswers();
        closeScreens();
        session.reset();
        report::setReportPresenter(previousPresenter);
    }

    void closeScreens() {
        ScriptedPrompt closing;
        closing.allowUnusedAnswers();
        for (int i = 0; i < 10; ++i)
            closing.answer(Prompt::Answer::Yes);
        for (const QPointer<QWidget> &screen : std::as_const(screens))
            if (screen)
                screen->close();
        for (const QPointer<QWidget> &screen : std::as_const(screens))
            delete screen.data();
        screens.clear();
    }

    void loginAs(const std::string &user) {
        closeScreens();
        session.reset();
        session = std::make_unique<TDMFrm>(folder.path(), QStringLiteral("zorovere"));
        session->logon(QString::fromStdString(user), QString::fromStdString(user),
                       QString::fromStdString(database->conninfoAs(user, user)));
    }

    // Opens the screen of a menu entry through the registry, as the main window's menu does.
    template <class Screen>
    Screen *openEntry(const QString &menuName) {
        const MenuEntry *item = findMenuEntry(menuName);
        if (!item)
            return nullptr;
        QWidget *screen = registry.openEntry(menuName, item->caption, session.get());
        screens << screen;
        return qobject_cast<Screen *>(screen);
    }

    // Types `text` into a line editor as the user does, replacing what it shows.
    static void type(QWidget *editor, const QString &text) {
        auto *line = qobject_cast<QLineEdit *>(editor);
        ASSERT_TRUE(line);
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(line, text);
    }
    static void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }

    QString scalar(const QString &sql) const { return QString::fromStdString(database->scalar(sql.toStdString())); }
    void exec(const QString &sql) const { database->exec(sql.toStdString()); }

    static inline TestDatabase *database = nullptr;
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    ScreenRegistry registry;
    std::unique_ptr<TDMFrm> session;
    QList<QPointer<QWidget>> screens;
    QVector<ShownReport> shown;

private:
    report::ReportPresenter previousPresenter;
};
