#pragma once

#include <QString>

#include <functional>
#include <type_traits>

// The three export dialogues of the browse lists and information grids. Each proposes a file name, lets the
// user choose the file, writes it, and reports in the department's texts:
//
//  - Html: the session's save dialog (default extension "Html", filter HTML / Excel) proposes
//    header + " " + start + " sd " + end + ".html"; the title is "<font size=4>" + header +
//    "</font><br><font size=1>" + start + " sd " + end + "</font>"; afterwards "Ekspor Data Sukses, Lihat
//    Hasil ?" (Yes opens the file with its program, viewFile); any failure "Ekspor Data Gagal !".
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
// Asks the installed chooser for a file to save (other files than lists: pictures).
QString chooseSaveFile(const QString &proposedName, const QString &defaultExtension, const QString &filter);
// Opens a written file with its associated program; false when none could open it. The default asks the
// desktop (QDesktopServices::openUrl). setFileOpener installs another (nullptr keeps the current one) and
// returns the previous; an opener that returns nothing counts as having opened the file.
using FileOpener = std::function<bool(const QString &path)>;
FileOpener setFileOpener(FileOpener opener);
template <typename Opener>
    requires std::is_void_v<std::invoke_result_t<Opener, const QString &>>
FileOpener setFileOpener(Opener opener) {
    return setFileOpener(FileOpener([opener = std::move(opener)](const QString &path) {
        opener(path);
        return true;
    }));
}

// "Lihat Hasil": opens the written file with its program. When no program can open it, says so and where
// the file is: "Maaf, tidak ada program untuk membuka file <name> !" and "File tersimpan di <path>" beneath.
// Returns whether the file was opened.
bool viewFile(const QString &path);
// The message viewFile shows when no program can open `path`.
QString cannotOpenMessage(const QString &path);

} // namespace ExportDialogue
