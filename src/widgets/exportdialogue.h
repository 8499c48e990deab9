#pragma once

#include <QString>

#include <functional>

// The three export dialogues of the browse lists and information grids. Each proposes a file name, lets the
// user choose the file, writes it, and reports in the department's texts:
//
//  - Html: the session's save dialog (default extension "Html", filter HTML / Excel) proposes
//    header + " " + start + " sd " + end + ".html"; the title is "<font size=4>" + header +
//    "</font><br><font size=1>" + start + " sd " + end + "</font>"; afterwards "Ekspor Data Sukses, Lihat
//    Hasil ?" (Yes opens the file with its program); any failure "Ekspor Data Gagal !".
//  - Xlk: "Tabel belum di-OPEN !" when the list is not open; otherwise default extension "XLK", filter
//    "Excel files (*.XLK)|*.XLK", proposed header + " " + start + " sd " + end + ".xlK", the screen's fixed
//    title; then "Simpan Sukses !", or "Simpan Gagal !".
//  - XlkWithViewing: as Xlk, but success asks "Ekspor Data Sukses, Lihat Hasil ?"; failure "Simpan Gagal !".
//
// The format written follows the chosen file name by the exports' rule (exportFormatForFile): ".xlk" and
// ".slk" SYLK; ".html", ".htm" and ".xls" HTML (what the "Excel File|*.XLS" choice has always written);
// ".xlsx" a workbook; any other extension the dialogue's own format (HTML for the HTML dialogue, SYLK for
// the XLK ones); a name without extension gets the dialogue's default extension and its format. A member
// that must write HTML under an XLK name (794) forces the format.
namespace ExportDialogue {

enum class Variant { Html, Xlk, XlkWithViewing };
enum class FileFormat { Sylk, Html, Xlsx };

// The format a file name asks for (exportFormatForFile); `fallback` when the extension says nothing.
FileFormat formatForName(const QString &path, FileFormat fallback);

struct Request {
    Variant variant = Variant::Html;
    QString headerText; // the header panel text ("792. Hasil Celup")
    QString startText;  // "Tgl. Awal" as shown
    QString endText;    // "Tgl. Akhir" as shown
    QString title;      // the fixed title of the XLK variants
    bool listOpen = true;
    // Forces one format whatever the name (the member's departure); unset: by the name.
    bool forceFormat = false;
    FileFormat forcedFormat = FileFormat::Html;
    // Writes the list to `path` in `format` under `title`; throws (anything) on failure.
    std::function<void(const QString &path, FileFormat format, const QString &title)> write;
};

// The proposed file name and title of a request.
QString proposedName(const Request &request);
QString titleFor(const Request &request, FileFormat format);

// Runs the dialogue; the path written, or "" when cancelled or failed.
QString run(const Request &request);

// Chooses the file to save: gets the proposed name, the default extension (without dot) and the filter in
// the session's "Text|*.EXT|..." form; returns the chosen path or "" when cancelled. The default shows a
// file dialog; tests and scripted runs install their own.
using SaveChooser =
    std::function<QString(const QString &proposedName, const QString &defaultExtension, const QString &filter)>;
SaveChooser setSaveChooser(SaveChooser chooser);
// Opens a written file with its associated program (the default asks the desktop).
using FileOpener = std::function<void(const QString &path)>;
FileOpener setFileOpener(FileOpener opener);

} // namespace ExportDialogue
