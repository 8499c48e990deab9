/*
 * Reads README.md from the folder named by ZOROVERE_SOURCE_DIR (the current folder when unset) and
 * checks its table of menu entries against the dispatch table, the menu tree and a registry filled
 * by registerScreenAreas. Table rows are parsed into caption, screen and status, keyed by entry
 * name. Each menu entry must have exactly one row that agrees with it. Any registered screen that
 * no entry opens must still be named in backticks somewhere in the README.
 */
#include "support/qtprinters.h"

#include "app/screenareas.h"
#include "rights/dispatchtable.h"
#include "rights/menutree.h"
#include "rights/screenregistry.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

// The README's list of what is built names every menu entry with the screen it opens and whether that
// screen is built, as the dispatch table and the screens the areas register say; a registered screen that
// no menu entry opens is named too.
TEST(Readme, ListsEveryMenuEntryAsBuiltOrNotYet) {
    QFile file(qEnvironmentVariable("ZOROVERE_SOURCE_DIR", QStringLiteral(".")) +
               QStringLiteral("/README.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString readme = QString::fromUtf8(file.readAll());

    struct Listed {
        QString caption, screen, status;
    };
    QHash<QString, Listed> listed;
    // Group 1 is the caption, group 2 the entry name, group 3 the screen class, and group 4 the
    // status. Group 3 stays empty on a "main window" row.
    const QRegularExpression row(
        QStringLiteral("^\\| (.+) \\| `(\\w+)` \\| (?:`(\\w+)`|main window) \\| (built|not yet) \\|$"));
    for (const QString &line : readme.split(u'\n')) {
        // The line is trimmed first, because the anchored pattern would reject a row with leading
        // or trailing spaces.
        const QRegularExpressionMatch m = row.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        // A duplicate is reported. The insert then overwrites it, so the later row is the one
        // compared.
        EXPECT_FALSE(listed.contains(m.captured(2))) << "listed twice: " << m.captured(2).toStdString();
        listed.insert(m.captured(2), {m.captured(1), m.captured(3), m.captured(4)});
    }

    ScreenRegistry registry;
    registerScreenAreas(registry);
    QSet<QString> openedFromTheMenu;
    int menuEntries = 0;
    for (const DispatchEntry &entry : dispatchTable()) {
        const MenuEntry *menu = findMenuEntry(entry.name);
        if (!menu)
            continue; // the banner's buttons
        ++menuEntries;
        openedFromTheMenu << entry.screenClass;
        SCOPED_TRACE(entry.name.toStdString());
        ASSERT_TRUE(listed.contains(entry.name));
        const Listed &l = listed.value(entry.name);
        EXPECT_EQ(l.caption, captionWithoutHotkey(menu->caption) +
                                 (menu->visible ? QString() : QStringLiteral(" (hidden)")));
        EXPECT_EQ(l.screen, entry.screenClass);
        // An entry with no screen class counts as built. It matches a "main window" row, whose
        // captured screen is empty.
        const bool built = entry.screenClass.isEmpty() || registry.isRegistered(entry.screenClass);
        EXPECT_EQ(l.status, built ? QStringLiteral("built") : QStringLiteral("not yet"));
    }
    // A row for an entry that is not in the menu, such as one of the banner's buttons, makes the
    // count differ.
    EXPECT_EQ(listed.size(), menuEntries);

    for (const QString &screen : registry.registeredScreens()) {
        if (!openedFromTheMenu.contains(screen))
            EXPECT_TRUE(readme.contains(u'`' + screen + u'`'))
                << "built without a menu entry: " << screen.toStdString();
    }
}
