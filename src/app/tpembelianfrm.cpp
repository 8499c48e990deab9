/*
 * The main window: a banner strip with the Login and Reset Grid buttons above the child-window
 * area, four status-bar panels, and the start page docked at the side. Every menu entry and both
 * buttons go through menuItemClick(), which wraps dispatch() in runGuarded(). dispatch() runs the
 * window's own handler from mOwnActions when there is one, else asks the screen registry to open
 * the entry. FormCreate() runs the login sequence in a fixed order: logon dialog, document
 * session, datasets, status bar, menu rights, start page, banner, update check, and last the
 * inactivity timer. A timeout or a failed check ends in terminateApplication(), whose mTerminated
 * flag lets closeEvent() skip closing the children.
 */
#include "tpembelianfrm.h"

#include "documentsessionbridge.h"
#include "halamanawalpage.h"
#include "inactivitymonitor.h"
#include "menukeys.h"
#include "scrollingbanner.h"
#include "stokminusscreen.h"
#include "taboutbox.h"
#include "tchangepassworddlg.h"
#include "tlogondlg.h"

#include "core/dataset.h"
#include "core/dberror.h"
#include "core/formats.h"
#include "core/prompt.h"
#include "core/version.h"
#include "documents/documentscreen.h"
#include "documents/documentsession.h"
#include "period/unpostlist.h"
#include "reports/periodinfoscreen.h"
#include "rights/dispatchtable.h"
#include "rights/menutree.h"
#include "rights/rightslookup.h"
#include "rights/screenopening.h"
#include "rights/screenregistry.h"
#include "session/tdmfrm.h"
#include "session/tmycolorfrm.h"
#include "widgets/datepicker.h"
#include "widgets/recordview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The name of the property that holds each menu action's group index from the menu tree.
const char *const kGroupIndexProperty = "groupIndex";
const char *const kPanelNames[4] = {"StatusPanel0", "StatusPanel1", "StatusPanel2", "StatusPanel3"};
// The first three widths are fixed; the last is only a minimum, because that panel stretches.
const int kPanelWidths[4] = {300, 300, 300, 50};

// The executable file's modification time serves as the program's date, shown in the status bar
// and the about box and used by the update check.
QDateTime runningProgramDate() {
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
}

// Opens a dataset if it is closed; a failure is shown and gives false.
bool ensureOpen(Dataset *dataset) {
    // An already open dataset is left alone, so its current row stays where it is.
    try {
        if (!dataset->isOpen())
            dataset->open();
        return true;
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
    return false;
}

bool reopen(Dataset *dataset) {
    try {
        // Closing first forces a fresh read even when the dataset was already open. A failure is
        // shown and gives false.
        dataset->close();
        dataset->open();
        return true;
    } catch (const DbError &error) {
        showDatabaseError(error);
    }
    return false;
}

QString fieldText(Dataset *dataset, const char *field) {
    // A closed or empty dataset gives an empty string, so callers need not check it first.
    if (!dataset->isOpen() || dataset->isEmpty())
        return {};
    return dataset->field(QString::fromLatin1(field)).asString();
}

QDateTime fieldDateTime(Dataset *dataset, const char *field) {
    if (!dataset->isOpen() || dataset->isEmpty())
        return {};
    const Field &f = dataset->field(QString::fromLatin1(field));
    // A null field gives an invalid QDateTime, which bannerScrolls() and updateCheckMessage()
    // treat as "no date".
    return f.isNull() ? QDateTime() : f.asDateTime();
}

} // namespace

TPembelianFrm::TPembelianFrm(TDMFrm &session, QWidget *parent)
    : TPembelianFrm(session, Options(), parent) {}

TPembelianFrm::TPembelianFrm(TDMFrm &session, Options options, QWidget *parent)
    : QMainWindow(parent)
    , mSession(session)
    , mOptions(std::move(options))
    , mRegistry(mOptions.registry ? mOptions.registry : &ScreenRegistry::instance())
    , mInactivity(new InactivityMonitor(this))
    , mStartDock(new QDockWidget(QStringLiteral("Halaman Awal"), this))
    , mStartPage(new HalamanAwalPage(mStartDock)) {
    setObjectName(QStringLiteral("PembelianFrm"));
    setWindowTitle(QStringLiteral("Aplikasi - %1 - PT. TAVOLEN").arg(QString::fromLatin1(kApplicationName)));
    // The default logon runs TLogonDlg modally and reports true only when it was accepted.
    if (!mOptions.logonDialog) {
        mOptions.logonDialog = [](TDMFrm &s, QWidget *owner) {
            TLogonDlg dialog(s, owner);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    if (!mOptions.executableDate)
        mOptions.executableDate = runningProgramDate;
    mInactivity->setObjectName(QStringLiteral("InactivityTimer"));
    mInactivity->setInterval(mOptions.inactivityInterval);
    if (mOptions.clock)
        mInactivity->setClock(mOptions.clock);
    // The timeout goes through runGuarded() like a menu entry, so an exception from the logout
    // becomes a message.
    connect(mInactivity, &InactivityMonitor::timedOut, this, [this] {
        if (!runGuarded([this] { LogoutUser(); }))
            terminateApplication(); // the hour is up whatever the logoff said
    });

    // The frame: the banner strip with its two buttons over the child-window area.
    auto *central = new QWidget(this);
    auto *strip = new QWidget(central);
    strip->setObjectName(QStringLiteral("PanelBanner"));
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    // The strip fills its background with a fixed purple behind the banner.
    stripPalette.setColor(QPalette::Window, QColor(0x80, 0x00, 0x80));
    strip->setPalette(stripPalette);
    mBanner = new ScrollingBanner(strip);
    mBtnLogin = new QPushButton(QStringLiteral("&Login"), strip);
    mBtnLogin->setObjectName(QStringLiteral("BtnLogin"));
    // NoFocus keeps a click on the strip's buttons from taking the keyboard away from the active
    // child window.
    mBtnLogin->setFocusPolicy(Qt::NoFocus);
    mBtnResetGrid = new QPushButton(QStringLiteral("Reset Grid"), strip);
    mBtnResetGrid->setObjectName(QStringLiteral("BtnResetGrid"));
    mBtnResetGrid->setFocusPolicy(Qt::NoFocus);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 2, 0);
    stripLayout->setSpacing(2);
    stripLayout->addWidget(mBanner, 1);
    stripLayout->addWidget(mBtnLogin);
    stripLayout->addWidget(mBtnResetGrid);

    mMdi = new QMdiArea(central);
    mMdi->setObjectName(QStringLiteral("ClientArea"));
    mMdi->setBackground(QColor(0xAB, 0xAB, 0xAB));
    // A closed window hands over to the one the user was in before it (the screen that opened a stock card),
    // not to the next one opened.
    mMdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(mMdi, 1);
    setCentralWidget(central);

    // Four panels of 300, 300, 300 and 50 pixels; the last, right-aligned, takes what is left of the bar.
    for (int i = 0; i < 4; ++i) {
        mPanels[i] = new QLabel(this);
        mPanels[i]->setObjectName(QString::fromLatin1(kPanelNames[i]));
        mPanels[i]->setFrameShape(QFrame::Panel);
        mPanels[i]->setFrameShadow(QFrame::Sunken);
        // Panels 0 to 2 get a fixed width; panel 3 gets stretch 1 and takes the rest of the bar.
        if (i < 3) {
            mPanels[i]->setFixedWidth(kPanelWidths[i]);
            statusBar()->addWidget(mPanels[i]);
        } else {
            mPanels[i]->setMinimumWidth(kPanelWidths[i]);
            statusBar()->addWidget(mPanels[i], 1);
        }
    }
    mPanels[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The start page sits beside the child-window area, so it never covers a document window.
    mStartDock->setObjectName(QStringLiteral("DockHalamanAwal"));
    mStartDock->setWidget(mStartPage);
    mStartDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    mStartPage->setMinimumWidth(330);
    addDockWidget(Qt::RightDockWidgetArea, mStartDock);
    // Hidden until a login with the start page's right shows it (applyStartPage()).
    mStartDock->hide();
    connect(mStartPage, &HalamanAwalPage::openRequested, this,
            [this](const QString &name, const QDate &from, const QDate &to) { openFromStartPage(name, from, to); });
    connect(mStartPage, &HalamanAwalPage::belowNothingRequested, this, &TPembelianFrm::openBelowNothing);
    statusBar()->setSizeGripEnabled(true);

    // Names found here never reach the registry, because dispatch() looks in this map first; the
    // names match the menu tree's object names as they stand.
    mOwnActions = {
        {QStringLiteral("InfoGlobal1"), [this] { InfoGlobal1Click(); }},
        {QStringLiteral("GantiPassword1"), [this] { GantiPassword1Click(); }},
        {QStringLiteral("Login1"), [this] { Login1Click(); }},
        {QStringLiteral("Keluar1"), [this] { Keluar1Click(); }},
        {QStringLiteral("HalamanAwal1"), [this] { HalamanAwal1Click(); }},
        {QStringLiteral("About1"), [this] { About1Click(); }},
        {QStringLiteral("Cascade1"), [this] { Cascade1Click(); }},
        {QStringLiteral("ile1"), [this] { ile1Click(); }},
        {QStringLiteral("ileHorizontally1"), [this] { ileHorizontally1Click(); }},
        {QStringLiteral("Close1"), [this] { Close1Click(); }},
        {QStringLiteral("BtnLogin"), [this] { BtnLoginClick(); }},
        {QStringLiteral("BtnResetGrid"), [this] { BtnResetGridClick(); }},
        {QStringLiteral("utupTransaksi1"), [this] { utupTransaksi1Click(); }},
        {QStringLiteral("utupBuku1"), [this] { utupBuku1Click(); }},
    };
    // The strip's buttons take the same guarded path as the menu, so their errors become messages
    // too.
    connect(mBtnLogin, &QPushButton::clicked, this, [this] { menuItemClick(QStringLiteral("BtnLogin")); });
    connect(mBtnResetGrid, &QPushButton::clicked, this,
            [this] { menuItemClick(QStringLiteral("BtnResetGrid")); });

    buildMenu();
    // The menu by keys: Alt letters on every title and entry, Alt alone or F10 opens the first menu, and an
    // Alt letter of the screen in use is that screen's. The banner's "&Login" gives up its Alt+L to the
    // menu ("&Laporan" has it; "Login" is in the File menu).
    MenuKeys::assignAccelerators(menuBar());
    mBtnLogin->setShortcut(QKeySequence());
    // The key router is parented to the window, which owns and deletes it.
    new MenuKeys::KeyRouter(this);
    resize(1000, 700);

    // Without loginOnCreate the window opens logged off until Login is chosen.
    if (mOptions.loginOnCreate)
        FormCreate();
}

TPembelianFrm::~TPembelianFrm() {
    // The global current document session is cleared only when it is this window's, so another
    // window's current session is left set.
    if (DocumentSession::current() == mDocumentSession.get())
        DocumentSession::setCurrent(nullptr);
}

// --- menu
// ----------------------------------------------------------------------------------------------------

void TPembelianFrm::buildMenu() {
    // Each QMenu is named after its entry plus "Menu" and each action after the entry itself, so
    // menuAction(name) finds top titles, submenus and leaves alike by their entry name.
    for (const MenuEntry &top : mainMenuTree()) {
        QMenu *menu = menuBar()->addMenu(top.caption);
        menu->setObjectName(top.name + QStringLiteral("Menu"));
        QAction *action = menu->menuAction();
        action->setObjectName(top.name);
        action->setProperty(kGroupIndexProperty, top.groupIndex);
        action->setVisible(top.visible);
        addMenuEntries(menu, top.children);
        // The Window menu is kept so its list of open windows can be rebuilt each time it opens.
        if (top.name == QLatin1String("Window1")) {
            mWindowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, &TPembelianFrm::refreshWindowList);
        }
    }
}

void TPembelianFrm::addMenuEntries(QMenu *menu, const QVector<MenuEntry> &entries) {
    for (const MenuEntry &entry : entries) {
        // An entry without children becomes an action; one with children becomes a submenu, filled
        // recursively.
        if (entry.children.isEmpty()) {
            makeAction(menu, entry);
            continue;
        }
        QMenu *sub = menu->addMenu(entry.caption);
        sub->setObjectName(entry.name + QStringLiteral("Menu"));
        QAction *action = sub->menuAction();
        action->setObjectName(entry.name);
        action->setProperty(kGroupIndexProperty, entry.groupIndex);
        action->setVisible(entry.visible);
        addMenuEntries(sub, entry.children);
    }
}

QAction *TPembelianFrm::makeAction(QMenu *menu, const MenuEntry &entry) {
    // Separators also get the entry's name, group index and visibility, but no trigger handler.
    QAction *action = entry.isSeparator() ? menu->addSeparator() : menu->addAction(entry.caption);
    action->setObjectName(entry.name);
    action->setProperty(kGroupIndexProperty, entry.groupIndex);
    action->setVisible(entry.visible);
    if (!entry.shortcut.isEmpty())
        action->setShortcut(QKeySequence(entry.shortcut));
    if (!entry.isSeparator()) {
        const QString name = entry.name;
        connect(action, &QAction::triggered, this, [this, name] { menuItemClick(name); });
    }
    return action;
}

QAction *TPembelianFrm::menuAction(const QString &name) const {
    return findChild<QAction *>(name);
}

void TPembelianFrm::refreshWindowList() {
    // The list from the previous opening is removed and deleted first, so entries do not pile up.
    for (QAction *action : std::as_const(mWindowListActions)) {
        mWindowMenu->removeAction(action);
        delete action;
    }
    mWindowListActions.clear();
    const QList<QMdiSubWindow *> windows = mMdi->subWindowList();
    // With no child windows neither a separator nor a list is added.
    if (windows.isEmpty())
        return;
    mWindowListActions << mWindowMenu->addSeparator();
    int number = 0;
    for (QMdiSubWindow *window : windows) {
        ++number;
        // Windows 1 to 9 get their digit as the mnemonic ("&3 Title"); from the tenth on the
        // number is plain text.
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                                         : QStringLiteral("%1 %2").arg(number).arg(window->windowTitle());
        QAction *action = mWindowMenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(window == mMdi->activeSubWindow());
        action->setProperty("windowList", true);
        // A QPointer, so choosing a window that was closed in the meantime does nothing.
        QPointer<QMdiSubWindow> target(window);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target) {
                if (target->isMinimized())
                    target->showNormal();
                mMdi->setActiveSubWindow(target);
            }
        });
        mWindowListActions << action;
    }
}

// --- dispatch
// ------------------------------------------------------------------------------------------------

void TPembelianFrm::menuItemClick(const QString &name) {
    // The one door of every menu entry and button: whatever the action throws (a lost connection, a
    // refusal) becomes a message, and the program goes on.
    runGuarded([this, &name] { dispatch(name); });
}

void TPembelianFrm::dispatch(const QString &name) {
    const auto own = mOwnActions.constFind(name);
    if (own != mOwnActions.constEnd()) {
        (*own)();
        return;
    }
    const DispatchEntry *entry = findDispatchEntry(name);
    // A name with no dispatch entry, or with an entry that has no screen class, does nothing.
    if (!entry || entry->screenClass.isEmpty())
        return; // an entry without action
    // The menu tree's caption is preferred; the dispatch table's caption serves only when the tree
    // has no such entry.
    const MenuEntry *item = findMenuEntry(name);
    mRegistry->openEntry(name, item ? item->caption : entry->caption, &mSession, mMdi);
}

void TPembelianFrm::Login1Click() {
    // A new login is allowed only with every child window closed.
    if (!mMdi->subWindowList().isEmpty()) {
        showMessage(QStringLiteral("Tutup dulu semua Form !"));
        return;
    }
    FormCreate();
}

void TPembelianFrm::Keluar1Click() {
    close();
}

void TPembelianFrm::About1Click() {
    // Passes the same executable date the status bar shows, so the two agree.
    TAboutBox box(&mSession, this, mOptions.executableDate());
    box.exec();
}

void TPembelianFrm::openFromStartPage(const QString &name, const QDate &from, const QDate &to) {
    // The window count before dispatching tells whether a new window opened. For example, 2
    // windows before and 3 after means the active one is new; an unchanged count leaves the
    // existing screen untouched.
    const int before = mdiArea()->subWindowList().size();
    menuItemClick(name);
    // A screen opened from its tile shows at once what the tile counts. One already open keeps the clerk's
    // own period.
    QMdiSubWindow *opened = mdiArea()->subWindowList().size() > before ? mdiArea()->activeSubWindow() : nullptr;
    QWidget *widget = opened ? opened->widget() : nullptr;
    if (!widget)
        return;
    // A stage's screen: the closing of every item at the end of today.
    if (auto *screen = qobject_cast<PeriodInfoScreen *>(widget)) {
        // Today to today, with the filter box unchecked, then a refresh.
        screen->setPeriod(QDate::currentDate(), QDate::currentDate());
        screen->filterBox()->setChecked(false);
        if (QPushButton *refresh = screen->button(QStringLiteral("BtnRefresh")))
            refresh->click();
        return;
    }
    // Document screens and unpost lists are set only when the tile sends a valid period.
    if (!from.isValid() || !to.isValid())
        return;
    // A document screen lists the documents of the period that holds the unposted ones; the unpost requests
    // are filtered by the days they were filed on.
    if (auto *screen = qobject_cast<DocumentScreen *>(widget)) {
        screen->vTglAwal()->setPickedDate(from);
        screen->vTglAkhir()->setPickedDate(to);
        if (QPushButton *refresh = screen->button(QStringLiteral("BtnOk")))
            refresh->click();
    } else if (auto *list = qobject_cast<UnpostList *>(widget)) {
        list->dtpAwal()->setPickedDate(from);
        list->dtpAkhir()->setPickedDate(to);
        list->BtnFilter()->click();
    }
}

void TPembelianFrm::openBelowNothing(const QString &stage, const QStringList &key) {
    if (!mSession.isConnected())
        return;
    // One list: a second red tile shows its stage in the list already open.
    StokMinusScreen *screen = nullptr;
    // The first stock-minus screen found is activated and reused.
    for (QMdiSubWindow *window : mdiArea()->subWindowList()) {
        if (auto *open = qobject_cast<StokMinusScreen *>(window->widget())) {
            screen = open;
            mdiArea()->setActiveSubWindow(window);
            break;
        }
    }
    if (!screen) {
        screen = new StokMinusScreen(mSession);
        showChildWindow(mdiArea(), screen);
    }
    // The result is not checked here, because showStage() reports its own failure.
    screen->showStage(stage, key);
}

void TPembelianFrm::HalamanAwal1Click() {
    // The page opens only for a connected user who has the input right of HalamanAwal1.
    if (!mSession.isConnected() || !mSession.QMenuUser ||
        !lookupRights(*mSession.QMenuUser, QStringLiteral("HalamanAwal1")).inputRight)
        return;
    // Reads again only when the page was hidden and is not already reading, so showing a visible
    // page does not start a second read.
    if (!mStartPage->isRefreshing() && mStartDock->isHidden())
        mStartPage->refresh();
    mStartDock->show();
    mStartDock->raise();
    // From the menu by keys: the keyboard goes to the page, so Tab and Return open a tile.
    mStartPage->takeKeyboard();
}

void TPembelianFrm::GantiPassword1Click() {
    if (!mSession.isConnected())
        return;
    TChangePasswordDlg dialog(mSession, this);
    dialog.exec();
}

void TPembelianFrm::BtnResetGridClick() {
    auto *dialog = new TMyColorFrm(mSession, this);
    // The colour dialog deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so the login request is handled from the event loop rather than inside the signal's
    // emission.
    connect(
        dialog, &TMyColorFrm::loginRequested, this, [this] { menuItemClick(QStringLiteral("Login1")); },
        Qt::QueuedConnection);
    dialog->exec();
}

void TPembelianFrm::Cascade1Click() {
    mMdi->cascadeSubWindows();
}

void TPembelianFrm::ile1Click() {
    tile(true);
}

void TPembelianFrm::ileHorizontally1Click() {
    tile(false);
}

void TPembelianFrm::Close1Click() {
    mMdi->closeActiveSubWindow();
}

void TPembelianFrm::tile(bool sideBySide) {
    QList<QMdiSubWindow *> windows;
    // Only visible windows that are not minimized take part in tiling.
    for (QMdiSubWindow *window : mMdi->subWindowList()) {
        if (!window->isMinimized() && window->isVisible())
            windows << window;
    }
    if (windows.isEmpty())
        return;
    const QRect area = mMdi->viewport()->rect();
    const int count = windows.size();
    for (int i = 0; i < count; ++i) {
        QRect place;
        if (sideBySide) {
            // Edges come from integer division, so the last window ends exactly at the area's
            // edge. For example, a width of 1000 with 3 windows gives left edges 0, 333 and 666
            // and widths 333, 333 and 334.
            const int left = area.width() * i / count;
            place = QRect(left, 0, area.width() * (i + 1) / count - left, area.height());
        } else {
            const int top = area.height() * i / count;
            place = QRect(0, top, area.width(), area.height() * (i + 1) / count - top);
        }
        // showNormal() first, so a maximized window accepts the new geometry.
        windows[i]->showNormal();
        windows[i]->setGeometry(place);
    }
}

// --- record views
// ----------------------------------------------------------------------------------------------

void TPembelianFrm::showRecordView(RecordView *view) {
    // A null view means its dataset could not be read, and that failure was already shown.
    if (!view)
        return;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->exec();
}

RecordView *TPembelianFrm::createInfoGlobalView() {
    // QMyInfo is read only when closed, so an open one keeps its current row.
    if (!ensureOpen(mSession.QMyInfo))
        return nullptr;
    // Banner and release date change only with the input right of the menu entry.
    evaluateRights(mSession, QStringLiteral("InfoGlobal1"));
    // Without the input right both the dataset and every field are read-only.
    const bool ro = !mSession.rights().inputRight;
    mSession.QMyInfo->setReadOnly(ro);
    auto *view = new RecordView(mSession.QMyInfo,
                                {{QStringLiteral("myinfo"), QStringLiteral("INFO BANNER"), 50, ro},
                                 {QStringLiteral("tgl_banner"), QStringLiteral("TGL BANNER"), 20, ro},
                                 {QStringLiteral("tgl_finish"), QStringLiteral("TGL FINISH"), 20, ro},
                                 {QStringLiteral("tgl_aplikasi"), QStringLiteral("TGL APLIKASI"), 20, ro}},
                                RecordView::Edit | RecordView::Post, this);
    view->setWindowTitle(QStringLiteral("Info Aplikasi dan Banner"));
    return view;
}

void TPembelianFrm::InfoGlobal1Click() {
    showRecordView(createInfoGlobalView());
}

// True makes transaksi editable and buku read-only; false does the reverse. Operator and update
// time are always read-only.
RecordView *TPembelianFrm::createTutupBukuView(bool transaksiEditable) {
    Dataset *tutup = mSession.QTutupBuku;
    if (!reopen(tutup))
        return nullptr;
    tutup->field(QStringLiteral("transaksi")).setReadOnly(!transaksiEditable);
    tutup->field(QStringLiteral("buku")).setReadOnly(transaksiEditable);
    auto *view = new RecordView(
        tutup,
        {{QStringLiteral("transaksi"), QStringLiteral("Tutup Transaksi"), 20, !transaksiEditable},
         {QStringLiteral("buku"), QStringLiteral("Tutup Buku"), 20, transaksiEditable},
         {QStringLiteral("opr_update"), QStringLiteral("Operator"), 30, true},
         {QStringLiteral("tgl_update"), QStringLiteral("Tgl. Update"), 20, true}},
        RecordView::Edit | RecordView::Post, this);
    view->setWindowTitle(QStringLiteral("TUTUP PERSEDIAAN"));
    return view;
}

void TPembelianFrm::utupTransaksi1Click() {
    showRecordView(createTutupBukuView(true));
}

void TPembelianFrm::utupBuku1Click() {
    showRecordView(createTutupBukuView(false));
}

RecordView *TPembelianFrm::createLokasiProsesView(const QString &senderCaption) {
    mSession.currentLocationCode = codeFromCaption(senderCaption);
    if (!reopen(mSession.QLokasiProses))
        return nullptr;
    auto *view = new RecordView(mSession.QLokasiProses,
                                {{QStringLiteral("proses"), QStringLiteral("PROSES"), 30, false},
                                 {QStringLiteral("lokasi"), QStringLiteral("LOKASI"), 30, false},
                                 {QStringLiteral("kd_lokasi"), QStringLiteral("KD_LOKASI"), 6, true}},
                                RecordView::All, this);
    // The title is the sender's caption with its hotkey marker removed.
    view->setWindowTitle(captionWithoutHotkey(senderCaption));
    return view;
}

void TPembelianFrm::LokasiBenangWarna1Click(const QString &senderCaption) {
    showRecordView(createLokasiProsesView(senderCaption));
}

void TPembelianFrm::LokasiBeam1Click(const QString &senderCaption) {
    showRecordView(createLokasiProsesView(senderCaption));
}

// --- login sequence
// -------------------------------------------------------------------------------------------

void TPembelianFrm::FormCreate() {
    // Cleared so the logon dialog, which fills its password field from the session, opens with an
    // empty password.
    mSession.logonPassword.clear();
    // A cancelled logon returns with nothing set up and leaves the window as it was.
    if (!mOptions.logonDialog(mSession, this))
        return;
    // An accepted dialog without a connection ends the application.
    if (!mSession.isConnected()) {
        terminateApplication();
        return;
    }
    // The document session is made and set current before any dataset is read.
    mDocumentSession = makeDocumentSession(mSession, mMdi);
    DocumentSession::setCurrent(mDocumentSession.get());
    // The datasets are reopened in this order; the first failure, already shown, skips the rest,
    // but the login sequence still goes on.
    for (Dataset *dataset : {mSession.QHak_jam, mSession.QUserTime, mSession.QUser, mSession.QDateTime}) {
        if (!reopen(dataset))
            break;
    }
    fillStatusBar();
    applyMenuRights();
    applyStartPage();
    showBanner();
    // A failed update check has already terminated the application, so the inactivity timer is
    // never started.
    if (!passesUpdateCheck())
        return;
    mInactivity->setInterval(mOptions.inactivityInterval);
    mInactivity->start();
}

void TPembelianFrm::applyMenuRights() {
    // These entries are offered only with their input right: the first screens only change what the
    // database keeps for supervisors and administrators (the server refuses the others anyway), and "Lacak
    // Batch" opens only with it, the rule by which the screens offer "&Lacak".
    for (const char *name :
         {"ipeMenu1", "OtoritasUser1", "UnpostNota1", "EksekusiUnpost1", "ProsesAwalTahun1", "LacakBatch1"}) {
        // Each entry is enabled only when the user's rights row exists and grants its input right.
        if (QAction *action = menuAction(QLatin1String(name)))
            action->setEnabled(mSession.QMenuUser &&
                               lookupRights(*mSession.QMenuUser, QLatin1String(name)).inputRight);
    }
    // An entry the standard menu hides shows for the users given its "Tampil" right.
    for (const MenuEntry *entry : mainMenuItemsInOrder()) {
        // Entries visible in the standard menu are left alone; only hidden ones are re-evaluated
        // per user.
        if (entry->visible)
            continue;
        if (QAction *action = menuAction(entry->name))
            action->setVisible(mSession.QMenuUser && isEntryShown(*mSession.QMenuUser, entry->name));
    }
}

void TPembelianFrm::applyStartPage() {
    const bool right = mSession.QMenuUser &&
                       lookupRights(*mSession.QMenuUser, QStringLiteral("HalamanAwal1")).inputRight;
    if (QAction *action = menuAction(QStringLiteral("HalamanAwal1")))
        action->setEnabled(right);
    // Without the right, the page stops reading and its dock is hidden.
    if (!right) {
        mStartPage->stop();
        mStartDock->hide();
        return;
    }
    // The page reads on a connection of its own, as the logged-on user, from the report server when there
    // is one.
    mStartPage->start(!mSession.reportConninfo().isEmpty()
                          ? mSession.reportConninfo()
                          : Connection::buildConninfo(mSession.logonUsername, mSession.logonPassword,
                                                      mSession.logonDatabase));
    mStartDock->show();
}

void TPembelianFrm::fillStatusBar() {
    // Panel 0 reads "/USER@DATABASE", both upper-cased.
    mPanels[0]->setText(QStringLiteral("/") + mSession.logonUsername.toUpper() + QStringLiteral("@") +
                        mSession.logonDatabaseName().toUpper());
    // Panel 1 is cleared at each login.
    mPanels[1]->clear();
    mPanels[2]->setText(QStringLiteral("Aplikasi Tanggal : ") +
                        formatDateTime(mOptions.executableDate(), QStringLiteral("dd mmmm yyyy HH:MM")));
    // The login time is the server's vnow; it is empty when QDateTime is closed or has no row.
    mPanels[3]->setText(QStringLiteral("Login : ") + formatDateTime(fieldDateTime(mSession.QDateTime, "vnow"),
                                                                    QStringLiteral("dd mmm yyyy hh:mm")));
}

QString TPembelianFrm::statusPanelText(int panel) const {
    // A panel index outside 0 to 3 gives an empty string.
    return panel >= 0 && panel < 4 ? mPanels[panel]->text() : QString();
}

bool TPembelianFrm::bannerScrolls(const QString &text, const QDateTime &now, const QDateTime &lastDay) {
    // Dates are compared by day only. For example, a banner whose last day is 5 March scrolls on 5
    // March at any hour and stops on the 6th; without text or either date it never scrolls.
    return !text.isEmpty() && now.isValid() && lastDay.isValid() && now.date() <= lastDay.date();
}

void TPembelianFrm::showBanner() {
    const QString text = fieldText(mSession.QMyInfo, "myinfo");
    mBanner->setText(text);
    mBanner->setScrolling(bannerScrolls(text, fieldDateTime(mSession.QDateTime, "vnow"),
                                        fieldDateTime(mSession.QMyInfo, "tgl_banner")));
}

QString TPembelianFrm::updateCheckMessage(const QString &iupdate, const QDateTime &fileDate,
                                          const QDateTime &releaseDate) {
    // Only users whose iupdate is "1" are checked; a missing file date or release date also gives
    // no message.
    if (iupdate != QLatin1String("1") || !fileDate.isValid() || !releaseDate.isValid())
        return {};
    QDateTime wholeSeconds = fileDate;
    // The file date's fraction of a second is dropped before comparing. For example, a file at
    // 10:00:00.500 against a release at 10:00:00.300 counts as older.
    wholeSeconds.setTime(QTime(fileDate.time().hour(), fileDate.time().minute(), fileDate.time().second()));
    // A file date equal to or later than the release date passes.
    if (!(wholeSeconds < releaseDate))
        return {};
    const QString picture = QStringLiteral("dd mmmm yyyy HH:MM");
    return QStringLiteral("Aplikasi anda tgl :") + formatDateTime(fileDate, picture) + QLatin1Char('\n') +
           QStringLiteral("Ada Aplikasi Baru tgl : ") + formatDateTime(releaseDate, picture) +
           QLatin1Char('\n') + QStringLiteral("Silahkan UPDATE Aplikasi !");
}

bool TPembelianFrm::passesUpdateCheck() {
    const QString message =
        updateCheckMessage(fieldText(mSession.QUser, "iupdate"), mOptions.executableDate(),
                           fieldDateTime(mSession.QMyInfo, "tgl_aplikasi"));
    if (message.isEmpty())
        return true;
    // The warning is shown before the application is terminated.
    showMessage(message, Prompt::Icon::Warning);
    terminateApplication();
    return false;
}

void TPembelianFrm::LogoutUser() {
    mStartPage->stop();
    // Cleared as current before it is destroyed, so the global pointer never refers to a deleted
    // session.
    DocumentSession::setCurrent(nullptr);
    mDocumentSession.reset();
    mSession.logoff();
    showMessage(
        QStringLiteral("Aplikasi RODEVUDI RAVU telah ditinggalkan selama 60 menit, sistem otomatis logout."));
    terminateApplication();
}

void TPembelianFrm::terminateApplication() {
    // Set so closeEvent() accepts at once without asking the child windows to close.
    mTerminated = true;
    mStartPage->stop();
    mInactivity->stop();
    emit terminated();
}

void TPembelianFrm::closeEvent(QCloseEvent *event) {
    // On an ordinary close each child window is asked to close first.
    if (!mTerminated) {
        // Closing the children first lets each store its grid settings or keep unsaved input.
        mMdi->closeAllSubWindows();
        // If any child window refused to close, the main window stays open.
        if (!mMdi->subWindowList().isEmpty()) {
            event->ignore();
            return;
        }
    }
    // The timer is stopped on every accepted close, so no timeout fires afterwards.
    mInactivity->stop();
    event->accept();
}
