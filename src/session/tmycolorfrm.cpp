/*
 * Builds the "Reset Grid" dialog: two read-only sample fields, each with one button for its
 * background colour and one for its text colour, plus a reset button. The colours are kept only in
 * each sample's palette, under the Base and Text roles. The colour buttons go through recolour,
 * which asks the replaceable chooseColor and repaints one role. The reset button repaints both
 * samples with TDMFrm's default constants and copies all four colours into the session. It then
 * deletes the configuration file and the grid layout file, accepts the dialog, shows a message and
 * emits loginRequested.
 */
#include "tmycolorfrm.h"

#include "tdmfrm.h"

#include "core/inifile.h"
#include "core/prompt.h"

#include <QColorDialog>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Turns one of TDMFrm's colour integers into a QColor through IniFile's converter, the helper the
// module's own colour reading can also use.
QColor defaultColor(int windowsColor) {
    return IniFile::colorFromWindows(windowsColor);
}

} // namespace

TMyColorFrm::TMyColorFrm(TDMFrm &session, QWidget *parent)
    : QDialog(parent)
    , mSession(session) {
    setObjectName(QStringLiteral("MyColorFrm"));
    setWindowTitle(QStringLiteral("Reset Grid"));
    setModal(true);

    auto *group = new QGroupBox(QStringLiteral("Tabel"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Warna Dasar"), group), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Warna Huruf"), group), 0, 2, Qt::AlignCenter);

    // Samples are read-only so their text cannot be changed, and they get object names so they can
    // be found by name.
    auto makeSample = [group](const char *name) {
        auto *sample = new QLineEdit(QStringLiteral("Tes Hasil"), group);
        sample->setObjectName(QString::fromLatin1(name));
        sample->setReadOnly(true);
        sample->setAutoFillBackground(true);
        return sample;
    };
    // With autoDefault off, pressing Enter in the dialog does not click whichever colour button
    // has focus.
    auto makeButton = [group](const char *name, const char *caption) {
        auto *button = new QPushButton(QString::fromLatin1(caption), group);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        return button;
    };
    mEditedSample = makeSample("EditEdited");
    mReadOnlySample = makeSample("EditReadOnly");
    auto *btnEditedColor = makeButton("BtnEditedColor", "Edited");
    auto *btnEditedFont = makeButton("BtnEditedFont", "Edited");
    auto *btnReadOnlyColor = makeButton("BtnReadOnlyColor", "Read Only");
    auto *btnReadOnlyFont = makeButton("BtnReadOnlyFont", "Read Only");
    grid->addWidget(mEditedSample, 1, 0);
    grid->addWidget(btnEditedColor, 1, 1);
    grid->addWidget(btnEditedFont, 1, 2);
    grid->addWidget(mReadOnlySample, 2, 0);
    grid->addWidget(btnReadOnlyColor, 2, 1);
    grid->addWidget(btnReadOnlyFont, 2, 2);

    mBtnReset = new QPushButton(QStringLiteral("&Reset Grid"), this);
    mBtnReset->setObjectName(QStringLiteral("BtnReset"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(mBtnReset, 0, Qt::AlignRight);

    // Both samples open in the default colours, not in the session's current vclGrid colours.
    paintSample(mEditedSample, defaultColor(TDMFrm::kDefaultGridEdit),
                defaultColor(TDMFrm::kDefaultGridEditFont));
    paintSample(mReadOnlySample, defaultColor(TDMFrm::kDefaultGridRead),
                defaultColor(TDMFrm::kDefaultGridReadFont));

    // The default chooser is a modal QColorDialog, which returns an invalid colour on cancel; that
    // becomes nullopt. Tests can assign another function after construction.
    chooseColor = [this](const QColor &initial) -> std::optional<QColor> {
        const QColor color = QColorDialog::getColor(initial, this);
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    };

    connect(btnEditedColor, &QPushButton::clicked, this, &TMyColorFrm::BtnEditedColorClick);
    connect(btnEditedFont, &QPushButton::clicked, this, &TMyColorFrm::BtnEditedFontClick);
    connect(btnReadOnlyColor, &QPushButton::clicked, this, &TMyColorFrm::BtnReadOnlyColorClick);
    connect(btnReadOnlyFont, &QPushButton::clicked, this, &TMyColorFrm::BtnReadOnlyFontClick);
    connect(mBtnReset, &QPushButton::clicked, this, &TMyColorFrm::BtnResetClick);
}

QColor TMyColorFrm::backgroundOf(const QLineEdit *sample) {
    return sample->palette().color(QPalette::Base);
}

QColor TMyColorFrm::textOf(const QLineEdit *sample) {
    return sample->palette().color(QPalette::Text);
}

void TMyColorFrm::paintSample(QLineEdit *sample, const QColor &background, const QColor &text) {
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    sample->setPalette(palette);
}

// Changes one role and copies the other back from the current palette. For example, with
// background true and red chosen, Base becomes red and Text stays unchanged. An unset chooseColor
// or a cancel leaves the sample untouched.
void TMyColorFrm::recolour(QLineEdit *sample, bool background) {
    const QColor current = background ? backgroundOf(sample) : textOf(sample);
    const std::optional<QColor> chosen = chooseColor ? chooseColor(current) : std::nullopt;
    if (!chosen)
        return;
    if (background)
        paintSample(sample, *chosen, textOf(sample));
    else
        paintSample(sample, backgroundOf(sample), *chosen);
}

void TMyColorFrm::BtnEditedColorClick() {
    recolour(mEditedSample, true);
}

// The "Font" buttons change the sample's text colour; no font is chosen here.
void TMyColorFrm::BtnEditedFontClick() {
    recolour(mEditedSample, false);
}

void TMyColorFrm::BtnReadOnlyColorClick() {
    recolour(mReadOnlySample, true);
}

void TMyColorFrm::BtnReadOnlyFontClick() {
    recolour(mReadOnlySample, false);
}

// The samples are repainted first, and the session colours are then read back from them, so the
// session holds exactly what the samples show.
void TMyColorFrm::BtnResetClick() {
    paintSample(mEditedSample, defaultColor(TDMFrm::kDefaultGridEdit),
                defaultColor(TDMFrm::kDefaultGridEditFont));
    paintSample(mReadOnlySample, defaultColor(TDMFrm::kDefaultGridRead),
                defaultColor(TDMFrm::kDefaultGridReadFont));
    mSession.vclGridEdit = backgroundOf(mEditedSample);
    mSession.vclGridEditFont = textOf(mEditedSample);
    mSession.vclGridRead = backgroundOf(mReadOnlySample);
    mSession.vclGridReadFont = textOf(mReadOnlySample);
    // Removal results are ignored, so a file that does not exist is passed over. With both files
    // gone, grids find no stored fonts, row heights or column layouts.
    QFile::remove(mSession.configurationPath());
    QFile::remove(mSession.gridLayoutPath());
    // The dialog is accepted before the message is shown, and the login request is emitted last,
    // after the message returns.
    accept();
    showMessage(QStringLiteral("Reset Selesai, Silahkan Login Ulang Aplikasi Ziridaru1 - PT. Tavolen"));
    emit loginRequested();
}
