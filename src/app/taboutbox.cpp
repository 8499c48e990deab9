/*
 * Builds the about dialog's text and shows it under a large bold title with a single OK button.
 * The text is joined once in the constructor and kept in mText, so aboutText() returns exactly
 * what the label shows. The version line takes its build time from buildTime(), which prefers the
 * program date the caller passes and otherwise reads the compiler's own date and time. A database
 * line is added only for a session that is given and connected.
 */
#include "taboutbox.h"

#include "core/formats.h"
#include "core/version.h"
#include "session/tdmfrm.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <libpq-fe.h>

namespace {

// When this program was built, written as the status bar writes the program's date ("13 Desember 2026
// 06:42"): the program's own date when given; else the compiler's (in English, "Dec 13 2026", a day below
// ten padded with a blank).
QString buildTime(const QDateTime &programDate) {
    if (programDate.isValid())
        return formatDateTime(programDate, QStringLiteral("dd mmmm yyyy HH:MM"));
    // __DATE__ pads a day below ten with a blank ("Dec  3 2026"); simplified() turns that double
    // blank into one so the "MMM d yyyy" picture matches, and the C locale reads the English month
    // name whatever the system locale is.
    const QDate day = QLocale::c().toDate(QStringLiteral(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    const QTime time = QTime::fromString(QStringLiteral(__TIME__), QStringLiteral("HH:mm:ss"));
    return formatDateTime(QDateTime(day, time), QStringLiteral("dd mmmm yyyy HH:MM"));
}

} // namespace

TAboutBox::TAboutBox(TDMFrm *session, QWidget *parent, const QDateTime &programDate)
    : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    QStringList lines;
    // The empty QString adds a blank line between the heading lines and the version.
    // PQlibVersion() returns an int, so libpq's version appears as a bare number.
    lines << QStringLiteral("Aplikasi - %1 - PT. TAVOLEN").arg(QString::fromLatin1(kApplicationName))
          << QStringLiteral("Produksi Departemen Pencelupan Benang") << QString()
          << QStringLiteral("Versi %1, dibuat %2").arg(QCoreApplication::applicationVersion(), buildTime(programDate))
          << QStringLiteral("Qt %1, libpq %2").arg(QString::fromLatin1(qVersion())).arg(PQlibVersion());
    // A null session is allowed; the box then leaves out the database line.
    if (session && session->isConnected())
        lines << QStringLiteral("Database: %1 (%2)")
                     .arg(session->logonDatabaseName(), session->logonUsername.toUpper());
    mText = lines.join(QLatin1Char('\n'));

    auto *title = new QLabel(QString::fromLatin1(kApplicationName), this);
    QFont big = title->font();
    big.setPointSize(18);
    big.setBold(true);
    title->setFont(big);
    auto *text = new QLabel(mText, this);
    // Selectable so the version lines can be copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(buttons);
}
