#pragma once

#include "masterscreen.h"

// The division tree used by document headers and user records: code, parent division, name and level. The
// input page edits all divisions at once in a grid, whatever the search text (the searched division
// is the current row); a division needs its code.
class TOrganisasiFrm : public MasterScreen {
    Q_OBJECT
public:
    explicit TOrganisasiFrm(TDMFrm &session, QWidget *parent = nullptr);

protected:
    void loadInput(const QString &searchText) override;
    report::Report browseReport() const override;
};
