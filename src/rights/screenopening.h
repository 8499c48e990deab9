#pragma once

#include "screenregistry.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

class ScreenForm;

// Creates a screen for a request. The screen's constructor runs after the rights lookup, so it reads the
// session's rights flags (export and design buttons). Return a QWidget that derives from ScreenForm.
using ScreenFactory = std::function<QWidget *(const ScreenRequest &request)>;

// The screen-opening routines, one per family. Each returns the screen (shown) or nullptr when the factory
// made none. A child window goes into the request's frame (or shows as a window of its own without a frame),
// is freed when closed, and stores its grid settings and layouts when its close is accepted.

// Document screens have their own opening routine, openDocumentScreen in documents/documentscreen.h.

// Master-data screens: rights lookup; create; read-only data without the input right; always the browse
// page; caption "Master " + the caption without hotkey marker (or the caption alone with
// `prefixMaster` false, as the transaction types); header panel = the caption in upper case; codes; grid
// layouts and settings; show.
QWidget *openMasterScreen(const ScreenRequest &request, const ScreenFactory &create,
                          bool prefixMaster = true);

// Information and report screens (and the stock cards they open): rights lookup; create; codes (the screen
// sets its header panel and opens what it needs from them); caption in upper case; grid layouts and
// settings; show.
QWidget *openInformationScreen(const ScreenRequest &request, const ScreenFactory &create);

// Single-instance screens: rights lookup (unless `rightsLookup` is false); the screen held by `instance` is
// created when there is none; shown maximised and brought to the front. Closing frees it and clears
// `instance`.
QWidget *openSingleInstanceScreen(const ScreenRequest &request, QPointer<QWidget> &instance,
                                  const ScreenFactory &create, bool rightsLookup = true);

// Child windows opened without rights lookup (colours, unpost request and execution): create, show. The
// screen sets its own caption.
QWidget *openChildScreen(const ScreenRequest &request, const ScreenFactory &create);

// Modal dialogs opened without rights lookup (item kinds, unpost list): create, run modally, free.
// Returns the dialog's result (QDialog::Accepted or Rejected); -1 when none was made.
int openModalScreen(const ScreenRequest &request, const ScreenFactory &create);

// Restores the grid layouts and settings of `form`'s grids under `caption` + suffix, and arranges for them
// to be stored again when `screen`'s close is accepted. Used by the routines above; a screen opened some
// other way may call it too.
void keepGridSettings(TDMFrm &session, QWidget *screen, ScreenForm *form, const QString &caption);

// Puts `screen` into the frame as a child window (or shows it on its own without a frame) and shows it
// maximised.
// The child window goes with its screen: a screen that closes itself (its "&Close" button) takes the
// frame's window along, as the window's own close box does.
void showChildWindow(QMdiArea *frame, QWidget *screen);

// Runs one user action of the shell or a screen (a menu entry, a button, a key, closing or showing a
// window). Nothing it throws ends the program: a database error shows its text (a lost connection says so;
// the next action reconnects), a refusal its message, and any other failure "Maaf, terjadi kesalahan: "
// with what went wrong, all through the prompt service. False when the action did not finish.
bool runGuarded(const std::function<void()> &action);

// The text runGuarded shows for `error` (empty for a silent refusal).
QString guardedMessage(const std::exception &error);
