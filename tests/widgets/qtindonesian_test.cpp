// Qt's own dialogs and widgets in Indonesian: the save dialog of an export, the print and page setup
// dialogs, the font and colour dialogs, message box buttons, a child window's system menu and the edit menu
// of a text field. A probe asked after the Indonesian texts records every text Qt looked up that they did
// not answer; only key names of shortcuts and paper names may pass through.
#include "widgets/exportdialogue.h"
#include "widgets/qtindonesian.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Asked last: every lookup that reaches it went unanswered by the translators installed after it.
class Probe : public QTranslator {
public:
    QString translate(const char *context, const char *source, const char *, int) const override {
        const QString c = QString::fromUtf8(context);
        if (c != QLatin1String("QShortcut") && c != QLatin1String("QPageSize"))
            missed.insert(c + QStringLiteral(": ") + QString::fromUtf8(source));
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable std::set<QString> missed;
};

// The texts a user reads on `widget` and its children: labels, buttons, combo box entries, tool tips,
// actions of its menus and the titles of its item views.
QStringList shownTexts(QWidget *widget) {
    QStringList texts{widget->windowTitle()};
    for (auto *label : widget->findChildren<QLabel *>())
        texts << label->text();
    for (auto *button : widget->findChildren<QAbstractButton *>())
        texts << button->text() << button->toolTip();
    for (auto *combo : widget->findChildren<QComboBox *>())
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    for (auto *action : widget->findChildren<QAction *>())
        texts << action->text();
    for (auto *view : widget->findChildren<QTreeView *>())
        if (view->model())
            for (int c = 0; c < view->model()->columnCount(); ++c)
                texts << view->model()->headerData(c, Qt::Horizontal).toString();
    texts.removeAll(QString());
    return texts;
}

class QtIndonesianTest : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::installTranslator(&probe);
        QCoreApplication::installTranslator(&texts);
        probe.missed.clear(); // the layout direction asked while the probe stood alone
    }
    void TearDown() override {
        QCoreApplication::removeTranslator(&texts);
        QCoreApplication::removeTranslator(&probe);
    }

    // Shows `dialog` as the user gets it, reads its texts, and closes it with Escape.
    QStringList readAndEscape(QDialog &dialog) {
        QStringList read;
        QTimer::singleShot(0, &dialog, [&] {
            QTest::qWait(50);
            read = shownTexts(&dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        dialog.exec();
        return read;
    }

    Probe probe;
    QtIndonesian texts;
};

} // namespace

TEST_F(QtIndonesianTest, TheSaveDialogOfAnExportSpeaksIndonesian) {
    QTemporaryDir folder;
    ExportDialogue::Request request;
    request.variant = ExportDialogue::Variant::Xlk;
    request.headerText = QStringLiteral("882. Gudang Benang Grey");
    request.startText = QStringLiteral("01/02/2024");
    request.endText = QStringLiteral("29/02/2024");
    request.title = QStringLiteral("TRANSAKSI MASUK LAINNYA GW");
    bool written = false;
    request.write = [&](const QString &, ExportDialogue::FileFormat, const QString &) { written = true; };

    QStringList read;
    QTimer::singleShot(0, [&] {
        QTest::qWait(50);
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no save dialog";
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        dialog->setViewMode(QFileDialog::Detail);
        read = shownTexts(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(ExportDialogue::run(request).isEmpty());
    EXPECT_FALSE(written) << "cancelled with Escape";
    for (const char *expected : {"Simpan Sebagai", "Cari di:", "&Nama berkas:", "Jenis berkas:", "&Simpan",
                                 "Batal", "Nama", "Ukuran", "Tanggal Diubah", "Folder &Baru"})
        EXPECT_TRUE(read.contains(QLatin1String(expected))) << expected << " in " << read.join(" | ").toStdString();
    for (const char *english : {"Save As", "Look in:", "File &name:", "Files of type:", "Cancel", "&Save"})
        EXPECT_FALSE(read.contains(QLatin1String(english))) << english;
    EXPECT_TRUE(probe.missed.empty()) << QStringList(probe.missed.begin(), probe.missed.end()).join("\n").toStdString();
}

TEST_F(QtIndonesianTest, PrintFontColourAndMessageDialogsSpeakIndonesian) {
    QPrinter printer;
    QPrintDialog print(&printer);
    QPageSetupDialog setup(&printer);
    QFontDialog font;
    QColorDialog colour;
    colour.setOption(QColorDialog::DontUseNativeDialog);
    QMessageBox question(QMessageBox::Question, QStringLiteral("Konfirmasi"), QStringLiteral("Simpan ?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    question.setDetailedText(QStringLiteral("rincian"));
    const struct {
        QDialog *dialog;
        std::vector<const char *> expected;
    } cases[] = {
        {&print, {"Cetak", "&Cetak", "Batal", "Cetak semua", "Rangkap:"}},
        {&setup, {"Ukuran kertas:", "Tegak", "Mendatar", "Batal"}},
        {&font, {"Pilih Huruf", "&Huruf", "&Ukuran", "Batal"}},
        {&colour, {"Pilih Warna", "Warna &dasar", "Batal"}},
        {&question, {"&Ya", "&Tidak", "Batal", "OK", "Tampilkan Rincian..."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog->metaObject()->className());
        const QStringList read = readAndEscape(*c.dialog);
        for (const char *expected : c.expected)
            EXPECT_TRUE(read.contains(QLatin1String(expected)))
                << expected << " in " << read.join(" | ").toStdString();
        EXPECT_FALSE(read.contains(QStringLiteral("Cancel")));
    }
    EXPECT_TRUE(probe.missed.empty()) << QStringList(probe.missed.begin(), probe.missed.end()).join("\n").toStdString();
}

TEST_F(QtIndonesianTest, AChildWindowsMenuAndATextFieldsEditMenuSpeakIndonesian) {
    QMdiArea area;
    QMdiSubWindow *child = area.addSubWindow(new QLabel(QStringLiteral("882")));
    area.resize(600, 400);
    area.show();
    child->show();
    QStringList read;
    for (QAction *action : child->systemMenu()->actions())
        read << action->text();
    QLineEdit field(QStringLiteral("12.3"));
    std::unique_ptr<QMenu> edit(field.createStandardContextMenu());
    for (QAction *action : edit->actions())
        read << action->text().section(QLatin1Char('\t'), 0, 0);
    read.removeAll(QString());
    EXPECT_EQ(read, (QStringList{"&Pulihkan", "Pin&dah", "&Ukuran", "Per&kecil", "Per&besar", "Selalu di &Atas",
                                 "&Tutup", "&Batalkan", "&Ulangi", "Po&tong", "&Salin", "T&empel", "Hapus",
                                 "Pilih Semua"}));
    EXPECT_TRUE(probe.missed.empty()) << QStringList(probe.missed.begin(), probe.missed.end()).join("\n").toStdString();
}
