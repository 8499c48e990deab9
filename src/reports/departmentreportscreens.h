#pragma once

class ScreenRegistry;

// Registers the opening routines of the department's monthly reports (production, the two stock-movement
// reports and the warehouse issues) with the main window's dispatch.
void registerDepartmentReportScreens(ScreenRegistry &registry);
