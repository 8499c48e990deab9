#pragma once

class ScreenRegistry;

// Registers the issue screens of the coloured-yarn warehouse and the dyeing order with the dispatch.
void registerWarehouseIssueScreens(ScreenRegistry &registry);
