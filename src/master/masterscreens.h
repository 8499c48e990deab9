#pragma once

#include "rights/screenregistry.h"

// The opening routines of the master-data screens, registered with the main window's dispatch.
//  - TOrganisasiItemFrm: items of the kind in the first two characters of the caption;
//  - TOrganisasiLokasiFrm: sub-locations of the location in the first two characters of the caption;
//  - TRekananFrm: partners of the kind given as the entry's first code ("SUPLIER");
//  - TJenisTransaksiFrm (window caption without "Master "), TOrganisasiFrm: transaction types, divisions;
//  - TDaftarWarnaFrm: colours, a new maximised child window each time, without rights lookup;
//  - TJnsBarangFrm: item kinds, a modal dialog without rights lookup, freed when closed.
void registerMasterScreens(ScreenRegistry &registry);

QWidget *openOrganisasiItemFrm(const ScreenRequest &request);
QWidget *openOrganisasiLokasiFrm(const ScreenRequest &request);
QWidget *openRekananFrm(const ScreenRequest &request);
QWidget *openJenisTransaksiFrm(const ScreenRequest &request);
QWidget *openOrganisasiFrm(const ScreenRequest &request);
QWidget *openDaftarWarnaFrm(const ScreenRequest &request);
// Runs the dialog; returns its result (QDialog::Accepted or Rejected).
int openJnsBarangFrm(const ScreenRequest &request);
