#pragma once

class ScreenRegistry;

// Registers the opening routines of the production stage screens with the main window's dispatch.
void registerProductionScreens(ScreenRegistry &registry);
