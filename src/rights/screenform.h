#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

// A grid of a screen whose settings and column layout are kept: the grid (an item view or the data grid)
// and the suffix of its section name, "1" for the input grid and "2" for the browse grid.
struct ScreenGrid {
    QWidget *grid = nullptr;
    QString suffix;
};

// What the shell's screen-opening routines (master, information and child screens) ask of a screen. A
// screen class is a QWidget that also derives from ScreenForm and overrides what its family uses; the
// defaults do nothing. The routine calls them after the screen's constructor has run (and read the rights
// flags of the session): makeReadOnly (only without the input right), showBrowsePage, window caption,
// setHeaderText, setScreenCodes, grid layouts and settings for screenGrids(), gridSettingsRestored, show.
// Document screens are opened by the documents' own routine (documents/documentscreen.h).
// The grid settings and layouts are stored again by the routine's watcher when the screen's close is
// accepted, so a screen does not write them itself.
class ScreenForm {
public:
    virtual ~ScreenForm() = default;

    // Shows the browse page (the list of a master screen).
    virtual void showBrowsePage() {}
    // Without the input right: makes the screen's editable datasets read-only (header and lines, or master
    // and detail), so nothing can be inserted, changed or deleted.
    virtual void makeReadOnly() {}
    // The codes of the menu entry: the stage code (information screens); the partner kind or the item code
    // (masters).
    virtual void setScreenCodes(const QStringList &codes) { Q_UNUSED(codes) }
    // The text of the header panel.
    virtual void setHeaderText(const QString &text) { Q_UNUSED(text) }
    // The grids whose font, row height and column layout are kept.
    virtual QVector<ScreenGrid> screenGrids() const { return {}; }
    // After the grid settings are applied (the row-height spins follow their grids here).
    virtual void gridSettingsRestored() {}
};
