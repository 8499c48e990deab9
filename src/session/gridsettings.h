#pragma once

#include <QColor>
#include <QString>

class IniFile;
class QWidget;

// Per-grid settings kept in the configuration file, one section per grid (the screen's caption followed by
// "1" for its input grid and "2" for its browse grid): font size, name, colour and style, and the row height
// in percent of the normal height. They apply to any item view (a table, a list) and to the application's
// data grid; a grid's font colour is its palette's text colour.

// The stored defaults: Arial 8, black, no style, 100 %.
inline constexpr int kGridFontSize = 8;
inline constexpr const char *kGridFontName = "Arial";
inline constexpr int kGridLine = 100;

// Row height in percent of the normal row height of the grid's font (held from 100 to 400).
void setGridRowHeightPercent(QWidget *grid, int percent);
int gridRowHeightPercent(const QWidget *grid);
void setGridFontColor(QWidget *grid, const QColor &color);
QColor gridFontColor(const QWidget *grid);

// Applies the settings of `section` to `grid`: font size "FontSize" (8), name "FontName" ("Arial"), colour
// "FontColor" (0), row height "GridLine" (100); the style is cleared and then bold, italic, strike-out and
// underline are set for each of "FontBold", "FontItalic", "FontStrikeOut", "FontUnderLine" that is true.
void readGridSettings(const IniFile &ini, const QString &section, QWidget *grid);
// Writes, in this order, "FontSize", "FontColor", "FontName", "FontBold", "FontItalic", "FontStrikeOut",
// "FontUnderLine", "GridLine" from the grid's font and row height.
void writeGridSettings(IniFile &ini, const QString &section, const QWidget *grid);

// Column layout of a table kept in the grid layout file under `section`: which columns are shown, their
// order, widths and titles. Columns are known by the field they show when the grid shows a dataset (so a
// layout survives columns being added to the screen), otherwise by their position in the model. A stored
// column that the grid no longer has is skipped; a column of the grid that the layout does not know keeps
// its place after the known ones.
void storeGridLayout(IniFile &ini, const QString &section, const QWidget *grid);
void restoreGridLayout(const IniFile &ini, const QString &section, QWidget *grid);
