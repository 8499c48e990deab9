/*
 * Implements the shell's routines that open a screen: evaluate rights, create the screen through a
 * factory, apply the ScreenForm hooks, set the title, restore the grid settings, and show the
 * screen in the MDI frame or as a top-level window. Grid settings are restored on opening and
 * written back by a GridSettingsKeeper event filter once the screen's close is accepted. Both
 * steps use sections named by the caption plus each grid's suffix. runGuarded wraps an action and
 * turns its exceptions into message boxes. Single-instance screens are tracked through a QPointer
 * held by the caller, and modal screens run as QDialogs that are deleted after exec.
 */
#include "screenopening.h"

#include "menutree.h"
#include "rightslookup.h"
#include "screenform.h"

#include "core/dberror.h"
#include "core/prompt.h"
#include "session/tdmfrm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Stores a screen's grid settings and layouts when its close is accepted, before the screen is freed.
class GridSettingsKeeper : public QObject {
public:
    // The keeper is parented to the screen, so it is destroyed along with it. The event filter
    // installed on the screen lets it see a close event before the screen handles it.
    GridSettingsKeeper(TDMFrm &session, QWidget *screen, ScreenForm *form, const QString &caption)
        : QObject(screen)
        , mSession(&session)
        , mScreen(screen)
        , mForm(form)
        , mCaption(caption) {
        screen->installEventFilter(this);
    }

protected:
    // Re-sends the same close event to the screen with mDelivering set, so the filter lets this
    // second delivery through and the screen's own close handling can accept or ignore it.
    // Returning true then stops the original delivery, so the screen sees the close only once.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != mScreen || event->type() != QEvent::Close || mDelivering)
            return false;
        // Let the screen decide first; store only when it agreed to close.
        mDelivering = true;
        QCoreApplication::sendEvent(mScreen, event);
        mDelivering = false;
        // mSession is a QPointer: when the session object no longer exists, nothing is written.
        if (event->isAccepted() && mSession)
            store();
        return true;
    }

private:
    // Uses the caption captured when the screen opened rather than its current title, so the
    // sections match the ones keepGridSettings read. For example, "Master Warna" gives the
    // sections "Master Warna1" and "Master Warna2".
    void store() {
        for (const ScreenGrid &g : mForm->screenGrids()) {
            if (!g.grid)
                continue;
            const QString section = mCaption + g.suffix;
            mSession->storeGridLayout(section, g.grid);
            mSession->ProcWtiteIni(mCaption, section, g.grid);
        }
    }

    QPointer<TDMFrm> mSession;
    QWidget *mScreen;
    ScreenForm *mForm;
    QString mCaption;
    bool mDelivering = false;
};

// dynamic_cast is needed because a screen derives from QWidget and ScreenForm separately. A plain
// QWidget gives nullptr.
ScreenForm *formOf(QWidget *screen) {
    return dynamic_cast<ScreenForm *>(screen);
}

// A screen that is not a ScreenForm still opens; it just has no hooks.
ScreenForm &hooksOf(QWidget *screen) {
    // A shared instance whose virtual methods all keep their do-nothing defaults, so calls made
    // through it have no effect.
    static ScreenForm none;
    ScreenForm *form = formOf(screen);
    return form ? *form : none;
}

// The title is set before keepGridSettings, because both restoring and storing use the caption
// passed here as the section prefix.
QWidget *finishChild(const ScreenRequest &request, QWidget *screen, const QString &caption) {
    screen->setWindowTitle(caption);
    if (ScreenForm *form = formOf(screen))
        keepGridSettings(*request.session, screen, form, caption);
    showChildWindow(request.frame, screen);
    return screen;
}

} // namespace

// For each grid, restores the layout first and then the stored settings, and afterwards calls
// gridSettingsRestored once. The keeper created last is owned by the screen through its QObject
// parent.
void keepGridSettings(TDMFrm &session, QWidget *screen, ScreenForm *form, const QString &caption) {
    for (const ScreenGrid &g : form->screenGrids()) {
        if (!g.grid)
            continue;
        const QString section = caption + g.suffix;
        session.restoreGridLayout(section, g.grid);
        session.ProcReadIni(caption, section, g.grid);
    }
    form->gridSettingsRestored();
    new GridSettingsKeeper(session, screen, form, caption);
}

void showChildWindow(QMdiArea *frame, QWidget *screen) {
    // The screen is deleted once it is closed, whether it sits inside the frame or stands on its
    // own.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (frame) {
        QMdiSubWindow *window = frame->addSubWindow(screen);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A screen freed after closing itself leaves the window empty: close it too. Queued, because the
        // screen may also be freed by the window's own destruction.
        const QPointer<QMdiSubWindow> held(window);
        QObject::connect(
            screen, &QObject::destroyed, window,
            [held] {
                if (held)
                    held->close();
            },
            Qt::QueuedConnection);
        // Every screen opens maximised in the frame: its lists and input grids need the room.
        window->showMaximized();
        frame->setActiveSubWindow(window);
    } else {
        screen->showMaximized();
    }
}

// The message comes from DbError's userText or Abort's message. Any other exception gets a generic
// prefix followed by its what() text, read as local 8-bit.
QString guardedMessage(const std::exception &error) {
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        return db->userText();
    if (const auto *refusal = dynamic_cast<const Abort *>(&error))
        return refusal->message();
    return QStringLiteral("Maaf, terjadi kesalahan: ") + QString::fromLocal8Bit(error.what());
}

bool runGuarded(const std::function<void()> &action) {
    try {
        action();
        return true;
    } catch (const DbError &error) {
        showDatabaseError(error);
    } catch (const std::exception &error) {
        const QString text = guardedMessage(error);
        // An empty message, such as an Abort with no text, shows nothing, and the call still
        // returns false. Refusals get a warning icon, everything else an error icon.
        if (!text.isEmpty()) {
            const bool refusal = dynamic_cast<const Abort *>(&error) != nullptr;
            showMessage(text, refusal ? Prompt::Icon::Warning : Prompt::Icon::Error);
        }
    } catch (...) {
        showMessage(QStringLiteral("Maaf, terjadi kesalahan yang tidak dikenal."), Prompt::Icon::Error);
    }
    return false;
}

// An Abort from evaluateRights leaves before the factory runs. For example, the caption "&Warna"
// with prefixMaster gives the title "Master Warna" and the header text "WARNA".
QWidget *openMasterScreen(const ScreenRequest &request, const ScreenFactory &create, bool prefixMaster) {
    evaluateRights(*request.session, request.menuName);
    QWidget *screen = create(request);
    if (!screen)
        return nullptr;
    ScreenForm &form = hooksOf(screen);
    // The rights were just stored in the session by evaluateRights, so this reads the flags for
    // this menu entry. makeReadOnly runs before the browse page is shown.
    if (!request.session->rights().inputRight)
        form.makeReadOnly();
    form.showBrowsePage();
    const QString plain = captionWithoutHotkey(request.caption);
    const QString caption = prefixMaster ? QStringLiteral("Master ") + plain : plain;
    screen->setWindowTitle(caption);
    form.setHeaderText(plain.toUpper());
    form.setScreenCodes(request.codes);
    return finishChild(request, screen, caption);
}

QWidget *openInformationScreen(const ScreenRequest &request, const ScreenFactory &create) {
    evaluateRights(*request.session, request.menuName);
    QWidget *screen = create(request);
    if (!screen)
        return nullptr;
    // Upper-cases the title, so "Info WIP Celup" becomes "INFO WIP CELUP". The same text is used
    // as the section prefix for the grid settings.
    const QString caption = captionWithoutHotkey(request.caption).toUpper();
    screen->setWindowTitle(caption);
    hooksOf(screen).setScreenCodes(request.codes);
    return finishChild(request, screen, caption);
}

// When rightsLookup is set, rights are evaluated even if an instance already exists, so a refused
// user cannot bring the open screen forward either.
QWidget *openSingleInstanceScreen(const ScreenRequest &request, QPointer<QWidget> &instance,
                                  const ScreenFactory &create, bool rightsLookup) {
    if (rightsLookup)
        evaluateRights(*request.session, request.menuName);
    // The QPointer becomes null once the screen is deleted on close, so the next call creates a
    // new screen.
    if (!instance) {
        QWidget *screen = create(request);
        if (!screen)
            return nullptr;
        instance = screen;
        if (ScreenForm *form = formOf(screen))
            keepGridSettings(*request.session, screen, form, screen->windowTitle());
        showChildWindow(request.frame, screen);
        return screen;
    }
    // Inside the frame, the screen's parent widget is its QMdiSubWindow. Otherwise the screen is a
    // top-level window and is raised on its own.
    if (auto *window = qobject_cast<QMdiSubWindow *>(instance->parentWidget())) {
        window->showMaximized();
        if (request.frame)
            request.frame->setActiveSubWindow(window);
    } else {
        instance->showMaximized();
        instance->raise();
        instance->activateWindow();
    }
    return instance;
}

// Does not call evaluateRights itself. The grid sections are keyed by the title the factory gave
// the screen.
QWidget *openChildScreen(const ScreenRequest &request, const ScreenFactory &create) {
    QWidget *screen = create(request);
    if (!screen)
        return nullptr;
    if (ScreenForm *form = formOf(screen))
        keepGridSettings(*request.session, screen, form, screen->windowTitle());
    showChildWindow(request.frame, screen);
    return screen;
}

// Returns -1 when the factory returns no QDialog, including nullptr, whose delete does nothing.
// Otherwise it returns the exec result.
int openModalScreen(const ScreenRequest &request, const ScreenFactory &create) {
    QWidget *screen = create(request);
    auto *dialog = qobject_cast<QDialog *>(screen);
    if (!dialog) {
        delete screen;
        return -1;
    }
    // The guard covers a dialog that is deleted during exec: it then reads null, and deleting null
    // does nothing.
    const QPointer<QDialog> guard(dialog);
    const int result = dialog->exec();
    delete guard.data();
    return result;
}
