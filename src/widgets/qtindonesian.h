#pragma once

#include <QTranslator>

// Indonesian words for the texts that Qt's own dialogs and widgets show: the file dialog ("Cari di:",
// "Nama berkas:"), the print and page setup dialogs, the print preview, the font and colour dialogs, the
// standard buttons ("Batal", "Simpan"), a child window's system menu and the edit menus of text fields.
// Installed after any Qt translation file, so it is asked first; a text it does not know goes on to the next
// translator. Key names of shortcuts ("Ctrl", "Del") and paper names ("A4") stay as they are.
class QtIndonesian : public QTranslator
{
public:
    explicit QtIndonesian(QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // Installs Qt's own Indonesian file when the system has one (qtbase_id.qm), then one QtIndonesian over
    // it, for the running application.
    static void install();
};
