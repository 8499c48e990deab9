#pragma once

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class DocumentSession;
class HalamanAwalPage;
class InactivityMonitor;
class QDockWidget;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class RecordView;
class ScreenRegistry;
class ScrollingBanner;
class TDMFrm;
struct MenuEntry;

// The main window "Aplikasi - ZOROVERE 1 - PT. TAVOLEN": the multi-document frame that hosts every screen
// as a child window, the whole menu (built from the menu tree, each action named after its menu item), the
// banner strip with "&Login" and "Reset Grid", and the status bar. Its creation runs the login sequence; the
// menu is the only way into the screens, each entry calling the opening routine of its screen through the
// screen registry with the codes of its dispatch entry.
class TPembelianFrm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr qint64 kInactivityInterval = 3600000; // 60 minutes

    // What the window gets from outside; each has a default for the running program.
    struct Options {
        // Shows the logon dialog; false when it was cancelled. Default: TLogonDlg, run modally.
        std::function<bool(TDMFrm &session, QWidget *parent)> logonDialog;
        // The modification date and time of the executable. Default: the running program's file.
        std::function<QDateTime()> executableDate;
        // Inactivity interval and clock (milliseconds, monotonic; empty for the real clock).
        qint64 inactivityInterval = kInactivityInterval;
        std::function<qint64()> clock;
        // The opening routines; nullptr for the application's registry.
        ScreenRegistry *registry = nullptr;
        // Whether creating the window runs the login sequence.
        bool loginOnCreate = true;
    };

    explicit TPembelianFrm(TDMFrm &session, QWidget *parent = nullptr);
    TPembelianFrm(TDMFrm &session, Options options, QWidget *parent = nullptr);
    ~TPembelianFrm() override;

    // The login sequence: logon dialog; then (connected) the session's times and user reread, status bar,
    // banner, update check and inactivity timer. Cancelled: the window stays without a session.
    void FormCreate();
    // The inactivity timer's handler: disconnects, says so and ends the application.
    void LogoutUser();

    // What a menu item (or button, or operation without menu entry) does, by its component name.
    void menuItemClick(const QString &name);

    // The main window's own entries.
    void InfoGlobal1Click();
    void GantiPassword1Click();
    void Login1Click();
    void Keluar1Click();
    void About1Click();
    // Shows the start page (and refreshes it) for a user with its right.
    void HalamanAwal1Click();
    void Cascade1Click();
    void ile1Click();
    void ileHorizontally1Click();
    void Close1Click();
    void BtnLoginClick() { Login1Click(); }
    void BtnResetGridClick();
    // Operations without menu entry.
    void utupTransaksi1Click();
    void utupBuku1Click();
    void LokasiBenangWarna1Click(const QString &senderCaption);
    void LokasiBeam1Click(const QString &senderCaption);

    // The record views those entries show (modally); created here so tests can drive them. Nothing when the
    // dataset cannot be opened (the reason was shown).
    RecordView *createInfoGlobalView();
    RecordView *createTutupBukuView(bool transaksiEditable);
    RecordView *createLokasiProsesView(const QString &senderCaption);

    QMdiArea *mdiArea() const { return mMdi; }
    ScrollingBanner *banner() const { return mBanner; }
    QPushButton *loginButton() const { return mBtnLogin; }
    QPushButton *resetGridButton() const { return mBtnResetGrid; }
    InactivityMonitor *inactivityMonitor() const { return mInactivity; }
    QString statusPanelText(int panel) const;
    // The menu action of a menu item (the menu's own action for a menu), or nullptr.
    QAction *menuAction(const QString &name) const;
    QMenu *windowMenu() const { return mWindowMenu; }
    // The start page, docked beside the child windows; shown after login only to users with the input right
    // of "Halaman Awal" (HalamanAwal1).
    QDockWidget *startDock() const { return mStartDock; }
    HalamanAwalPage *startPage() const { return mStartPage; }
    // True once the application was told to end (update check, inactivity, failed logon).
    bool isTerminated() const { return mTerminated; }

    // "Aplikasi anda tgl :<file date>\nAda Aplikasi Baru tgl : <release date>\nSilahkan UPDATE Aplikasi !"
    // when a user under the update check (IUPDATE "1") runs a program older than the release date; ""
    // otherwise. Dates "dd mmmm yyyy HH:MM"; the file date counts in whole seconds.
    static QString updateCheckMessage(const QString &iupdate, const QDateTime &fileDate,
                                      const QDateTime &releaseDate);
    // The banner scrolls when its text is not empty and today (the server's) is on or before its last day.
    static bool bannerScrolls(const QString &text, const QDateTime &now, const QDateTime &lastDay);

signals:
    // The application is to end now (update check, inactivity logout, logon dialog without connection).
    void terminated();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What menuItemClick runs, unguarded.
    void dispatch(const QString &name);
    void buildMenu();
    void addMenuEntries(QMenu *menu, const QVector<MenuEntry> &entries);
    QAction *makeAction(QMenu *menu, const MenuEntry &entry);
    void refreshWindowList();
    void tile(bool sideBySide);
    void fillStatusBar();
    // Enables the period-control and administration entries only for users with their input right.
    void applyMenuRights();
    // Shows and starts the start page for a user with its right; hides and stops it otherwise.
    void applyStartPage();
    // Opens what the start page's tile of menu entry `name` opens, on what the tile counts: a stage's
    // screen on today, a document screen or the unpost requests on `from` .. `to` when given.
    void openFromStartPage(const QString &name, const QDate &from, const QDate &to);
    // The list of a stage's stock figures below nothing, with the row of `key` current (a red tile's).
    void openBelowNothing(const QString &stage, const QStringList &key);
    void showBanner();
    bool passesUpdateCheck();
    void terminateApplication();
    void showRecordView(RecordView *view);

    TDMFrm &mSession;
    Options mOptions;
    ScreenRegistry *mRegistry;
    QMdiArea *mMdi;
    ScrollingBanner *mBanner;
    QPushButton *mBtnLogin;
    QPushButton *mBtnResetGrid;
    QLabel *mPanels[4];
    QMenu *mWindowMenu = nullptr;
    QList<QAction *> mWindowListActions;
    InactivityMonitor *mInactivity;
    QDockWidget *mStartDock;
    HalamanAwalPage *mStartPage;
    QHash<QString, std::function<void()>> mOwnActions;
    std::unique_ptr<DocumentSession> mDocumentSession;
    bool mTerminated = false;
};
