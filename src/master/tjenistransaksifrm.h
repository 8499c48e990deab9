#pragma once

#include "masterscreen.h"

class IniFile;
class QTextEdit;

// The transaction types that the document screens read for their header panel, default signatories, print
// options, distribution, quality-document number and SOP text: code, model, name, distribution, "Print
// Header" and "Print Line", four signatories with department and position, and the SOP text ("SINOPSIS") as
// rich text, which the document screens' SOP page shows as it is formatted here.
//
// The browse grid takes the session's administration row height and font (row height 100 to 400 in steps of
// 50, font size 8 to 12 in steps of 2); choosing a font with "Spasi (%)" keeps it in the session, and
// "&Close" on the browse page keeps the two spins' values there. Its column layout is kept in the file
// "KorundalPurchasing.INI" beside the program, section "JenisTransaksiFrm".
class TJenisTransaksiFrm : public MasterScreen {
    Q_OBJECT
public:
    explicit TJenisTransaksiFrm(TDMFrm &session, QWidget *parent = nullptr);
    ~TJenisTransaksiFrm() override;

    QTextEdit *sopEditor() const { return mSop; }
    QSpinBox *fontSizeSpin() const { return mFontSize; }
    QWidget *editor(const QString &field) const;
    QVector<ScreenGrid> screenGrids() const override { return {}; }
    QString layoutFilePath() const;

    void Label5Click() override;
    void BtnClose2Click();

protected:
    void inputLoaded() override;
    void QMasterAfterScroll(Dataset &master) override;
    void QMasterAfterPost(Dataset &master) override;
    void QMasterAfterCancel(Dataset &master) override;
    bool commitEditors() override;
    report::Report browseReport() const override;
    void FormClose() override;

private:
    void showSop();
    void sopEdited();

    QTextEdit *mSop = nullptr;
    QSpinBox *mFontSize = nullptr;
    bool mShowingSop = false;
    bool mSopChanged = false;
};
