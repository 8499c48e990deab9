#pragma once

class ScreenRegistry;

// Registers the screens of the coloured-yarn warehouse with the screen registry.
void registerWarehouseScreens(ScreenRegistry &registry);
