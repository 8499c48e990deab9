/*
 * Runs the save-and-report dialogues for list exports: run checks the request, asks the installed
 * chooser for a path, completes a missing extension, picks the format from the name unless the
 * request forces one, calls the request's writer, and then reports or offers to open the file. The
 * chooser and the opener each live in a function-local static that lasts for the whole program.
 * Whatever setSaveChooser or setFileOpener installs therefore serves every later call until it is
 * replaced, and chooseSaveFile and viewFile reach the same two.
 */
#include "exportdialogue.h"

#include "core/export/exportfile.h"
#include "core/prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace ExportDialogue {

namespace {

// "HTML File|*.HTML|Excel File|*.XLS" -> "HTML File (*.HTML);;Excel File (*.XLS)"
QString qtFilter(const QString &filter)
{
    // Pieces come in text/pattern pairs. A trailing odd piece has no pattern and is dropped, so
    // "A|*.a|B" gives only "A (*.a)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts.at(i) + QStringLiteral(" (") + parts.at(i + 1) + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

QString dialogChoose(const QString &proposed, const QString &extension, const QString &filter)
{
    QFileDialog dialog(nullptr);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilter(qtFilter(filter));
    dialog.selectFile(proposed);
    // Cancelling, or accepting with no file, both give "", which run treats as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

SaveChooser &chooser()
{
    // Initialised once, on the first call; the returned reference lets the setters replace it in
    // place.
    static SaveChooser current = dialogChoose;
    return current;
}

FileOpener &opener()
{
    static FileOpener current = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return current;
}

} // namespace

QString chooseSaveFile(const QString &proposedName, const QString &defaultExtension, const QString &filter)
{
    return chooser()(proposedName, defaultExtension, filter);
}

SaveChooser setSaveChooser(SaveChooser next)
{
    SaveChooser previous = chooser();
    // An empty function puts the file dialog back, so the chooser is never left empty.
    chooser() = next ? std::move(next) : SaveChooser(dialogChoose);
    return previous;
}

FileOpener setFileOpener(FileOpener next)
{
    FileOpener previous = opener();
    // An empty opener leaves the current one in place, unlike an empty chooser, which restores the
    // dialog.
    if (next)
        opener() = std::move(next);
    return previous;
}

QString cannotOpenMessage(const QString &path)
{
    return QStringLiteral("Maaf, tidak ada program untuk membuka file %1 !\nFile tersimpan di %2")
        .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

bool viewFile(const QString &path)
{
    // A false from the opener (nothing took the file) leads to the warning that names the file and
    // its folder.
    if (opener()(path))
        return true;
    showMessage(cannotOpenMessage(path), Prompt::Icon::Warning);
    return false;
}

FileFormat formatForName(const QString &path, FileFormat fallback)
{
    // The rule lives with the exports; the dialogue only translates between the two enumerations.
    const auto toExport = [](FileFormat format) {
        switch (format) {
        case FileFormat::Sylk:
            return ExportFormat::Sylk;
        case FileFormat::Html:
            return ExportFormat::Html;
        case FileFormat::Xlsx:
            return ExportFormat::Xlsx;
        }
        // Reached only when the value is none of the three enumerators.
        return ExportFormat::Sylk;
    };
    switch (exportFormatForFile(path, toExport(fallback))) {
    case ExportFormat::Sylk:
        return FileFormat::Sylk;
    case ExportFormat::Html:
        return FileFormat::Html;
    case ExportFormat::Xlsx:
        return FileFormat::Xlsx;
    }
    return fallback;
}

QString proposedName(const Request &request)
{
    // Dates are shown with slashes, which a file name cannot hold.
    QString start = request.startText;
    QString end = request.endText;
    // Both kinds of slash become dashes, so a date shown as dd/MM/yyyy appears as dd-MM-yyyy in
    // the name.
    for (QString *text : {&start, &end})
        text->replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString stem = request.headerText + QLatin1Char(' ') + start + QStringLiteral(" sd ") + end;
    return stem + (request.variant == Variant::Html ? QStringLiteral(".html") : QStringLiteral(".xlK"));
}

QString titleFor(const Request &request, FileFormat format)
{
    // Both XLK variants use the fixed title, whatever format the name chose.
    if (request.variant != Variant::Html)
        return request.title;
    if (format == FileFormat::Html)
        return QStringLiteral("<font size=4>") + request.headerText + QStringLiteral("</font><br><font size=1>") +
               request.startText + QStringLiteral(" sd ") + request.endText + QStringLiteral("</font>");
    // The same title without the HTML marks, for a spreadsheet written from the HTML dialogue.
    return request.headerText + QLatin1Char(' ') + request.startText + QStringLiteral(" sd ") + request.endText;
}

QString run(const Request &request)
{
    const bool html = request.variant == Variant::Html;
    const QString failure = html ? QStringLiteral("Ekspor Data Gagal !") : QStringLiteral("Simpan Gagal !");
    // Only the XLK variants require an open list; the HTML dialogue goes on either way.
    if (!html && !request.listOpen) {
        showMessage(QStringLiteral("Tabel belum di-OPEN !"), Prompt::Icon::Warning);
        return {};
    }
    const QString extension = html ? QStringLiteral("Html") : QStringLiteral("XLK");
    const QString filter = html ? QStringLiteral("HTML File|*.HTML|Excel File|*.XLS|Excel Workbook|*.xlsx")
                                : QStringLiteral("Excel files (*.XLK)|*.XLK|Excel Workbook|*.xlsx");
    QString path = chooser()(proposedName(request), extension, filter);
    if (path.isEmpty())
        return {};
    // A name without a suffix gets the dialogue's default, so "hasil" becomes "hasil.XLK" or
    // "hasil.Html", and the format chosen below then follows that extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + extension;
    const FileFormat format = request.forceFormat
                                  ? request.forcedFormat
                                  : formatForName(path, html ? FileFormat::Html : FileFormat::Sylk);
    // A missing writer is turned into an exception so it reaches the same failure message as a
    // writer that throws; any exception type is caught.
    try {
        if (!request.write)
            throw std::runtime_error("no writer");
        request.write(path, format, titleFor(request, format));
    } catch (...) {
        showMessage(failure, Prompt::Icon::Error);
        return {};
    }
    // Only plain Xlk ends with a notice. Html and XlkWithViewing ask whether to open the file, and
    // the path is returned even when opening fails.
    if (request.variant == Variant::Xlk) {
        showMessage(QStringLiteral("Simpan Sukses !"));
    } else if (askHarmless(QStringLiteral("Ekspor Data Sukses, Lihat Hasil ?"))) {
        viewFile(path);
    }
    return path;
}

} // namespace ExportDialogue
