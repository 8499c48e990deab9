/*
 * Maps a button's caption to an icon-theme name through a fixed table and sets that icon on push
 * and tool buttons, except those inside a dialog button box or message box. useIconTheme prepares
 * Qt's icon search paths and fallback theme, and sets the theme itself when the platform names no
 * usable one. It has to run before pictures are looked up, because giveButtonPicture asks
 * QIcon::fromTheme for each button.
 */
#include "buttonpictures.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>

QString pictureNameFor(const QString &caption) {
    QString words = caption;
    // The match is greedy, from the first '(' to the last ')', so "&Refresh (F5)" becomes
    // "&Refresh " before the '&' is dropped.
    words.remove(QRegularExpression(QStringLiteral("\\(.*\\)"))); // "&Refresh (F5)"
    words.remove(QLatin1Char('&'));
    // simplified trims the ends and collapses inner runs of whitespace, so "&Mode  Cari " compares
    // as "mode cari".
    words = words.simplified().toLower();
    if (words.isEmpty())
        return {};
    // Being static, the table is built once, on the first call.
    static const struct {
        const char *picture;
        QStringList captions;
    } pictures[] = {
        {"document-print", {"print", "cetak"}},
        {"document-print-preview", {"preview"}},
        {"window-close", {"close", "tutup", "keluar"}},
        {"emblem-default", {"oke", "ok"}},
        {"edit-find", {"mode cari", "cari", "find"}},
        {"document-properties", {"design"}},
        {"document-save-as", {"export", "ekspor"}},
        {"edit-copy", {"buat menu", "copy", "salin"}},
        {"view-refresh", {"refresh"}},
    };
    // Entries are tried in table order and the first match wins.
    for (const auto &entry : pictures) {
        for (const QString &name : entry.captions) {
            // "&Print Mitra" and "&Print Memo" print too; other captions name their action alone.
            const bool printing = name == QLatin1String("print") || name == QLatin1String("cetak");
            // Only print and cetak also match as a first word. Example: "print mitra" starts with
            // "print " and gives document-print, while "cari data" matches nothing, because "cari"
            // must be the whole caption.
            if (words == name || (printing && words.startsWith(name + QLatin1Char(' '))))
                return QString::fromLatin1(entry.picture);
        }
    }
    return {};
}

void giveButtonPicture(QAbstractButton *button) {
    // Push and tool buttons only: a check box captioned "Preview" is a choice, not an action.
    if (!button || !button->icon().isNull() ||
        !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
        return;
    // Every ancestor is checked, not only the direct parent.
    for (QObject *up = button->parent(); up; up = up->parent()) {
        if (qobject_cast<QDialogButtonBox *>(up) || qobject_cast<QMessageBox *>(up))
            return;
    }
    const QString name = pictureNameFor(button->text());
    if (name.isEmpty())
        return;
    // A theme without this picture gives a null icon, and the button is then left unchanged.
    const QIcon picture = QIcon::fromTheme(name);
    if (picture.isNull())
        return;
    button->setIcon(picture);
    // A tool button shows only its icon by default in Qt; this style keeps the caption beside the
    // picture.
    if (auto *tool = qobject_cast<QToolButton *>(button))
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void useIconTheme() {
    // The current search paths are kept; the "icons" folder of each system data directory is added
    // only when it exists and is not listed yet.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = QDir(data).filePath(QStringLiteral("icons"));
        if (!paths.contains(icons) && QDir(icons).exists())
            paths << icons;
    }
    // This folder is added whenever it is missing from the list, whether or not it exists.
    if (!paths.contains(QStringLiteral("/usr/share/icons")))
        paths << QStringLiteral("/usr/share/icons");
    QIcon::setThemeSearchPaths(paths);
    const QString fallback = QString::fromLatin1(kFallbackIconTheme);
    // The fallback theme serves any picture name the active theme cannot supply.
    QIcon::setFallbackThemeName(fallback);
    // Without a desktop (the offscreen platform, a bare X server) the platform names no theme, or only
    // Qt's empty default, and the fallback theme serves every picture.
    const QString desktop = QIcon::themeName();
    if (desktop.isEmpty() || desktop == QLatin1String("hicolor"))
        QIcon::setThemeName(fallback);
}
