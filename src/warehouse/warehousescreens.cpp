#include "warehousescreens.h"

#include "warehouseissuescreens.h"

void registerWarehouseScreens(ScreenRegistry &registry)
{
    registerWarehouseIssueScreens(registry);
}
