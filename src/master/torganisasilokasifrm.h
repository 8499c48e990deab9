#pragma once

#include "masterscreen.h"

// The sub-locations of one location (stage): the stock places ("LOKASI"), the process places that receive
// hand-overs ("PROSES") and the machines ("MESIN") with their specification, capacity, efficiency, count and
// yarn group, which the result documents copy when a machine is chosen. Opened from the four location entries
// of the menu; the location code is the first two characters of the entry's caption. Codes are not checked
// for their form; a code is unique over all locations, so a code of another location is not found here.
class TOrganisasiLokasiFrm : public MasterScreen {
    Q_OBJECT
public:
    TOrganisasiLokasiFrm(TDMFrm &session, const QString &locationCode, QWidget *parent = nullptr);

    const QString &locationCode() const { return mLocationCode; }
    // The header panel reads "MASTER " + the location code, whatever the caption.
    void setHeaderText(const QString &text) override;

protected:
    void bindBrowse(Dataset &list) override;
    void loadInput(const QString &searchText) override;
    void QMasterNewRecord(Dataset &master) override;
    report::Report browseReport() const override;
    QString reportName() const override;
    QString screenCode() const override { return mLocationCode; }

private:
    QString mLocationCode;
};
