#pragma once

class ScreenRegistry;

// The information screens and the stock cards they open.
void registerReportsScreens(ScreenRegistry &registry);
