#pragma once

class ScreenRegistry;

// Registers the opening routines of every screen area that is built into the program: each area that has
// a src/<area>/<area>screens.h declaring `void register<Area>Screens(ScreenRegistry &)` takes part.
void registerScreenAreas(ScreenRegistry &registry);
