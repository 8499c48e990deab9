#pragma once

class ScreenRegistry;

// Registers the jet-dyeing screens (the hidden "Jet Dyeing" menu) with the screen registry.
void registerJetdyeingScreens(ScreenRegistry &registry);
