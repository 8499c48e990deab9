#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// How a screen shows: a non-modal child window of the main frame (one or, for SingleChild, at most one
// instance), a modal dialog, or nothing of its own (the entry acts on the main window).
enum class WindowKind { Child, SingleChild, Dialog, None };

// Stands in a code list for the menu entry's caption (the jet-dyeing entries pass their caption as a code).
inline const QString kCaptionCode = QStringLiteral("<caption>");

// What one menu entry, main-window button or operation without a menu entry opens: the screen class (empty
// for the main window's own actions), the codes handed to the screen's opening routine after the item's name
// and caption (transaction code first, then the stage codes), the window kind, whether the opening routine
// looks up the user's rights, and whether the routine takes its two-character code from the caption instead
// of a code (item and location masters).
struct DispatchEntry {
    QString name;        // the menu item's component name; for buttons and operations, the control's name
    QString screenClass; // e.g. "THasilCelupFrm"; empty for the main window's own actions
    QStringList codes;
    WindowKind window = WindowKind::Child;
    bool rightsLookup = true;
    bool codeFromCaption = false;
    QString caption; // only for entries without a menu item: the caption passed as the screen title
};

// Every menu entry that does something, plus the banner's "&Login" (BtnLogin) and "Reset Grid"
// (BtnResetGrid) buttons, in menu order.
const QVector<DispatchEntry> &dispatchTable();

// The main window's operations that no menu entry invokes (handler name without "Click" as the name).
const QVector<DispatchEntry> &operationsWithoutMenu();

// The entry of that name in either table, or nullptr.
const DispatchEntry *findDispatchEntry(const QString &name);

// The codes of an entry with kCaptionCode replaced by `caption`.
QStringList resolvedCodes(const DispatchEntry &entry, const QString &caption);
