#pragma once

#include <QString>

class QAbstractButton;

// Button pictures from the desktop's icon theme, so a clerk finds a button by its look: the caption says
// what a button does, and the picture beside it is the desktop's own for that action. A button's action is
// read from its caption (markers and a key hint in brackets aside, in either language):
//   "&Print", "Cetak"                      document-print
//   "Preview"                              document-print-preview
//   "&Close", "Tutup", "Keluar"            window-close
//   "Oke", "&Oke", "&Ok"                   emblem-default (the check mark)
//   "&Mode Cari", "Cari", "Find"           edit-find
//   "Design"                               document-properties
//   "&Export", "Ekspor"                    document-save-as
//   "&Buat Menu", "Copy", "Salin"          edit-copy
//   "&Refresh (F5)", "&Refresh"            view-refresh
// Buttons of a message box or of a dialog's button row keep the look of the desktop's dialogs.

// The theme's name of the picture for a button captioned `caption`; empty when the caption names none of
// the actions above.
QString pictureNameFor(const QString &caption);

// Puts the picture for `button`'s caption on it, beside the caption, unless the button has a picture of
// its own or stands in a dialog's button row; push and tool buttons only (a check box is a choice). Run for every button as it is first shown (ButtonKeys).
void giveButtonPicture(QAbstractButton *button);

// Makes the theme's pictures reachable wherever the program runs: the desktop's own theme when the
// platform names one, otherwise (and for any picture the desktop's theme lacks) "Adwaita", the icon theme
// that scripts/bootstrap installs; the theme folders of the system's data directories are searched.
void useIconTheme();

// The theme used for pictures the desktop's theme lacks.
inline constexpr const char *kFallbackIconTheme = "Adwaita";
