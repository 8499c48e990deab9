#pragma once

class QWidget;
class ScreenRegistry;
struct ScreenRequest;

// The opening routines of the period-control and administration screens: the unpost request, execution
// and direct-unpost screens (no rights lookup), the year start with the transaction lock, the menu types and
// the users' rights (single instances with rights lookup), and the all-items information (single instance).
QWidget *openPermintaanUnpostFrm(const ScreenRequest &request);
QWidget *openUnpostFrm(const ScreenRequest &request);
int openDaftarUnpostFrm(const ScreenRequest &request);
QWidget *openProsesAwalTahunFrm(const ScreenRequest &request);
QWidget *openTipeMenuFrm(const ScreenRequest &request);
QWidget *openHakMenuFrm(const ScreenRequest &request);
QWidget *openInfoSemuaItemFrm(const ScreenRequest &request);

void registerPeriodScreens(ScreenRegistry &registry);
