#pragma once

class ScreenRegistry;

// Registers the screens of the coloured-yarn warehouse with the dispatch.
void registerWarehouseScreens(ScreenRegistry &registry);
